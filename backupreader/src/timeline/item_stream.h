/*
** A scan's result taken item by item as it is made: each dictionary of the
** result's array is built as a small property-list tree, handed over when it
** is complete and freed; a conversation's messages are handed over one by one
** the same way, with the conversation's keys read so far.  So a category of
** any size stands in memory one item (and one message) at a time.
*/
#ifndef ITEM_STREAM_H
#define ITEM_STREAM_H

#include <functional>
#include <plist/plist.h>
#include <string>
#include <vector>

#include "result/result_sink.h"

namespace br {

class ItemStream : public ResultSink {
public:
    // item: a complete item and its place in the result from 0 (a
    // conversation without its messages); message: a complete message of the
    // conversation at that place, with the conversation's keys before it.
    using ItemHandler = std::function<void(plist_t item, std::size_t place)>;
    using MessageHandler = std::function<void(plist_t conversation, std::size_t place, plist_t message)>;

    ItemStream(ItemHandler item, MessageHandler message) : onItem(std::move(item)), onMessage(std::move(message)) {}
    ~ItemStream() override;
    ItemStream(const ItemStream &) = delete;
    ItemStream &operator=(const ItemStream &) = delete;

    void BeginArray() override { Open(plist_new_array()); }
    void BeginDict() override { Open(plist_new_dict()); }
    void End() override;
    void Uint(std::uint64_t value) override { Add(plist_new_uint(value)); }

private:
    void PutKey(const char *key, std::size_t length) override { pending.assign(key, length); }
    void PutText(std::string_view text) override { Add(plist_new_string(std::string(text).c_str())); }
    void Open(plist_t node);
    void Add(plist_t node);

    ItemHandler onItem;
    MessageHandler onMessage;
    // The open containers, the result's array first, and the key each stands under.
    std::vector<std::pair<plist_t, std::string>> open;
    std::string pending;
    std::size_t place = 0;
};

} // namespace br

#endif
