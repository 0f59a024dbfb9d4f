/*
** Builds the display records of one category from the reader's result as the
** reader hands it over (ScanKindTo), so that no tree of a large result stands
** in memory beside the records.
*/
#ifndef RECORD_BUILDER_H
#define RECORD_BUILDER_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backupreader.h"
#include "domain/kind_obj.h"

class RecordBuilder {
public:
    explicit RecordBuilder(int kind);
    ~RecordBuilder();
    RecordBuilder(const RecordBuilder &) = delete;
    RecordBuilder &operator=(const RecordBuilder &) = delete;

    // The visitor whose context is a RecordBuilder.
    static const ScanVisitor kVisitor;

    void BeginArray() { Open(false); }
    void BeginDict() { Open(true); }
    void End();
    void Key(std::string_view key) { key_.assign(key); }
    void Text(const char *text, std::size_t length);
    void Uint(std::uint64_t value);

    // The records made, which the caller then owns.
    RecordList *Take();

    // One value of a dictionary as the reader gave it.
    struct Field {
        std::string key;
        std::string text;
        bool isText = false;
        std::uint64_t number = 0;
    };

    // The values of one dictionary.
    struct Values {
        const Field *first;
        std::size_t count;

        wxString Text(const char *key) const;       // "" when absent or not a text
        std::string Utf8(const char *key) const;    // the same, as the reader gave it
        std::uint64_t Integer(const char *key) const; // 0 when absent or not a number
        bool Has(const char *key) const;
    };

private:
    // An open array or dictionary.  Frames and their fields are kept for the
    // next one at the same depth, so that reading allocates nothing of its own.
    struct Frame {
        bool dict = false;
        std::string key; // the key it stands under in its parent, "" in an array
        std::vector<Field> fields;
        std::size_t used = 0;
    };

    void Open(bool dict);
    Field *Add();
    void Finish(const Frame &frame);

    int kind_;
    std::unique_ptr<RecordList> records_;
    std::vector<Frame> frames_;
    std::size_t depth_ = 0;
    std::string key_;
    // What nested arrays gave the record or message being read.
    std::vector<std::pair<wxString, wxString>> properties_;
    std::vector<Message *> messages_;
    std::vector<Attachment> attachments_;
    std::vector<MessageReaction> reactions_;
    std::vector<EarlierText> edits_;
    std::pair<std::string, std::string> location_; // of the message being read: latitude, longitude
};

#endif
