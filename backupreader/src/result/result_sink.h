/*
** A scan's result as it is made, one value at a time, in the shape of the
** property-list tree that ScanKind returns: arrays, dictionaries with their
** keys in order, texts and unsigned integers.  A scan that gives null puts
** nothing.  Handing values on as they are made lets a caller write JSON or
** build its own records without a tree of the whole result in between.
*/
#ifndef RESULT_SINK_H
#define RESULT_SINK_H

#include <cstdint>
#include <string>
#include <string_view>

namespace br {

class ResultSink {
public:
    virtual ~ResultSink() = default;

    virtual void BeginArray() = 0;
    virtual void BeginDict() = 0;
    // Closes the array or dictionary begun last.
    virtual void End() = 0;
    virtual void Uint(std::uint64_t value) = 0;

    // Names the next value, inside a dictionary; made valid UTF-8.
    void Key(const char *key);

    // text up to its first NUL, made valid UTF-8, as a result's texts are.
    virtual void Text(std::string_view text);

    void Text(const char *key, std::string_view text)
    {
        Key(key);
        Text(text);
    }
    void Uint(const char *key, std::uint64_t value)
    {
        Key(key);
        Uint(value);
    }

protected:
    // Valid UTF-8 without NUL; key[length] is its terminating NUL.
    virtual void PutKey(const char *key, std::size_t length) = 0;
    virtual void PutText(std::string_view text) = 0;
};

} // namespace br

#endif
