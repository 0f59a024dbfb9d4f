#include "timeline/item_stream.h"

namespace br {

std::string_view ItemFields::Text(std::string_view key) const
{
    for (const Value &value : *this)
        if (value.isText && value.key == key)
            return value.text;
    return std::string_view();
}

std::uint64_t ItemFields::Number(std::string_view key) const
{
    for (const Value &value : *this)
        if (!value.isText && value.key == key)
            return value.number;
    return 0;
}

bool ItemFields::Has(std::string_view key) const
{
    for (const Value &value : *this)
        if (value.key == key)
            return true;
    return false;
}

ItemFields::Value &ItemFields::Next()
{
    if (used == values.size())
        values.emplace_back();
    return values[used++];
}

// Depth 1 is the result's array, 2 an item; in a conversation 3 is its
// "message" array and 4 a message.
void ItemStream::KeyHere(std::string &key) const
{
    const std::size_t from = inMessage ? 4 : 2;
    key.clear();
    auto add = [&key](const std::string &part) {
        if (!part.empty())
            key.append(key.empty() ? "" : ".").append(part);
    };
    for (std::size_t i = from; i < keys.size(); ++i)
        add(keys[i]);
    add(pending);
}

void ItemStream::Open()
{
    const std::size_t depth = keys.size();
    keys.push_back(pending);
    if (depth == 1)
        item.Clear();
    if (depth == 3 && keys[2] == "message") {
        inMessage = true;
        message.Clear();
    }
    pending.clear();
}

void ItemStream::End()
{
    if (keys.empty())
        return;
    const std::size_t depth = keys.size();
    if (depth == 4 && inMessage) {
        onMessage(item, place, message);
        inMessage = false;
    } else if (depth == 2) {
        onItem(item, place++);
    }
    keys.pop_back();
    pending.clear();
}

void ItemStream::Uint(std::uint64_t number)
{
    ItemFields::Value &value = Current().Next();
    KeyHere(value.key);
    value.number = number;
    value.isText = false;
    pending.clear();
}

void ItemStream::PutText(std::string_view text)
{
    ItemFields::Value &value = Current().Next();
    KeyHere(value.key);
    value.text.assign(text);
    value.isText = true;
    pending.clear();
}

} // namespace br
