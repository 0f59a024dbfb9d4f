/*
** A scan's result taken item by item as it is made: the texts and numbers of
** each item of the result's array, by key, handed over when the item is
** complete; a conversation's messages are handed over one by one the same
** way, beside the conversation's keys read so far.  A value nested deeper (an
** attachment's name, a contact's labelled value) is kept under its own key,
** with the keys it is nested in before it ("attachments.name").  The room
** of one item is used again for the next: a category of any size is read
** with what one item takes.
*/
#ifndef ITEM_STREAM_H
#define ITEM_STREAM_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "result/result_sink.h"

namespace br {

// The values of one item or message, in the order its scan gave them.
class ItemFields {
public:
    struct Value {
        std::string key; // nested keys joined by "."
        std::string text;
        std::uint64_t number = 0;
        bool isText = false;
    };

    // The text under key, or "" (also for a number).
    std::string_view Text(std::string_view key) const;
    std::uint64_t Number(std::string_view key) const;
    bool Has(std::string_view key) const;
    const Value *begin() const { return values.data(); }
    const Value *end() const { return values.data() + used; }

private:
    friend class ItemStream;
    Value &Next();
    void Clear() { used = 0; }

    std::vector<Value> values;
    std::size_t used = 0;
};

class ItemStream : public ResultSink {
public:
    // item: a complete item (a conversation without its messages) and its
    // place in the result from 0; message: a complete message of the
    // conversation at that place, with the conversation's keys before it.
    using ItemHandler = std::function<void(const ItemFields &item, std::size_t place)>;
    using MessageHandler =
        std::function<void(const ItemFields &conversation, std::size_t place, const ItemFields &message)>;

    ItemStream(ItemHandler item, MessageHandler message) : onItem(std::move(item)), onMessage(std::move(message)) {}

    void BeginArray() override { Open(); }
    void BeginDict() override { Open(); }
    void End() override;
    void Uint(std::uint64_t value) override;

private:
    void PutKey(const char *key, std::size_t length) override { pending.assign(key, length); }
    void PutText(std::string_view text) override;
    void Open();
    // Where a value at the depth now goes: the message's, else the item's.
    ItemFields &Current() { return inMessage ? message : item; }
    // The key of a value at the depth now, into key.
    void KeyHere(std::string &key) const;

    ItemHandler onItem;
    MessageHandler onMessage;
    ItemFields item, message;
    std::vector<std::string> keys; // the key each open container stands under, the result's array first
    std::string pending;
    std::size_t place = 0;
    bool inMessage = false;
};

} // namespace br

#endif
