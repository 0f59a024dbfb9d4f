/*
** VelBase is the root of every record and scanner that owns data.  Each object
** carries its own address twice so that VelCheck can tell a live object from a
** destroyed one or a stray pointer; the check guards against programming
** errors only, never against input.  The allocation tracker beside it counts
** the scanner records that are alive and remembers where each was made.
*/
#ifndef VEL_BASE_H
#define VEL_BASE_H

#include <cstdint>
#include <cstdlib>

class VelBase {
public:
    VelBase() : selfRef(this), selfCheck(reinterpret_cast<std::uintptr_t>(this)) {}
    // A copy is a new object at a new address: it gets its own mark.
    VelBase(const VelBase &) : VelBase() {}
    VelBase &operator=(const VelBase &) { return *this; }
    virtual ~VelBase() { selfRef = nullptr; }

private:
    // volatile keeps the compiler from dropping the store in the destructor.
    VelBase *volatile selfRef;
    const std::uint64_t selfCheck;

    template <class T> friend T *VelCheck(T *object);
};

// Returns the object when it is intact; stops the process otherwise.
template <class T> T *VelCheck(T *object)
{
    if (object == nullptr)
        std::abort();
    const VelBase *base = object;
    if (base->selfCheck != reinterpret_cast<std::uintptr_t>(base->selfRef))
        std::abort();
    return object;
}

// The tracker's one entry point: flag 1 registers address, flag 0 releases it.
// Returns the live count after the call.
long VelTrack(const char *file, int line, const char *label, int flag, const void *address);

// Prints the live count and every registration still open, to standard output.
void VelReportLeaks();

template <class T> T *VelNew(const char *file, int line, T *object)
{
    VelTrack(file, line, "velNEW", 1, static_cast<const VelBase *>(object));
    return object;
}

template <class T> void VelDelete(const char *file, int line, T *&object)
{
    if (object == nullptr)
        return;
    VelTrack(file, line, "velDELETE", 0, static_cast<const VelBase *>(object));
    delete object;
    object = nullptr;
}

template <class T> void VelSafeDelete(T *&object)
{
    delete object;
    object = nullptr;
}

#define VEL_NEW(object) VelNew(__FILE__, __LINE__, object)
#define VEL_DELETE(object) VelDelete(__FILE__, __LINE__, object)

#endif
