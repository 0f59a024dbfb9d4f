/*
 * Turns the raw bytes of a backup key bag into a KeyBag. ParseKeyBag walks the items front to
 * back, decodes each length with BigEndian and files the value under the header or under the class
 * entry opened last. Checks that need the whole bag run after the walk, so a false result can
 * leave bag partly filled.
 */
#include "crypto/key_bag.h"

namespace br {
namespace {

// Shifts in at most four bytes, the highest first: 00 00 00 28 gives 40.
std::uint32_t BigEndian(std::string_view bytes)
{
    std::uint32_t value = 0;
    for (unsigned char c : bytes.substr(0, 4))
        value = (value << 8) | c;
    return value;
}

} // namespace

bool ParseKeyBag(std::string_view bytes, KeyBag &bag)
{
    bag = KeyBag();
    KeyBag::ClassKey *current = nullptr;
    bool headerSeen = false;
    std::size_t at = 0;
    // at cannot pass bytes.size(), since length is compared with what is left before it is added;
    // otherwise this unsigned subtraction would wrap. One to seven trailing bytes end the loop and
    // are refused below.
    while (bytes.size() - at >= 8) {
        const std::string_view tag = bytes.substr(at, 4);
        const std::uint32_t length = BigEndian(bytes.substr(at + 4, 4));
        at += 8;
        if (length > bytes.size() - at)
            return false;
        const std::string_view value = bytes.substr(at, length);
        at += length;
        // A number that is not 4 bytes long counts as 0, so a 2-byte ITER is refused at the end
        // like a missing one.
        const std::uint32_t number = length == 4 ? BigEndian(value) : 0;
        if (tag == "UUID") {
            // The first UUID is the bag's own; each later one opens a class entry.
            if (headerSeen) {
                bag.classes.emplace_back();
                // Adding an entry may move the vector's elements, so the pointer is taken anew
                // each time.
                current = &bag.classes.back();
            }
            headerSeen = true;
        } else if (current == nullptr) {
            if (tag == "SALT")
                bag.salt = std::string(value);
            else if (tag == "ITER")
                bag.iterations = number;
            else if (tag == "DPSL")
                bag.doubleSalt = std::string(value);
            else if (tag == "DPIC")
                bag.doubleIterations = number;
        } else if (tag == "CLAS") {
            current->protectionClass = number;
        } else if (tag == "WRAP") {
            current->wrap = number;
        } else if (tag == "WPKY") {
            current->wrapped = std::string(value);
        }
    }
    if (at != bytes.size() || bag.salt.empty() || bag.iterations == 0 || bag.iterations > kMostKeyBagIterations ||
        bag.doubleIterations > kMostKeyBagIterations)
        return false;
    for (const KeyBag::ClassKey &entry : bag.classes)
        if (entry.OpensWithPassword() && entry.wrapped.size() != KeyBag::kWrappedKeyLength)
            return false;
    return true;
}

} // namespace br
