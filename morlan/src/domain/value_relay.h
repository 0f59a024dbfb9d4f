/*
** Carries the values of a scan from the thread that reads them to a thread
** that builds the records, in batches, so that the reader's next values are
** read while the records of the last ones are made: on two cores a scan then
** takes about as long as the longer of the two, not their sum.
*/
#ifndef VALUE_RELAY_H
#define VALUE_RELAY_H

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "backupreader.h"
#include "domain/kind_obj.h"

class ValueRelay {
public:
    // The visitor whose context is a ValueRelay; reading thread.
    static const ScanVisitor kVisitor;

    // Reading thread: the values of category kind follow, until Finish.
    void Begin(int kind);
    void Finish();
    // No more categories: Build returns once it has built what came before.
    void Close();

    // Building thread: makes the records of each category as its values
    // come and hands them to done with the category, until Close.
    void Build(const std::function<void(int kind, RecordList *records)> &done);

private:
    enum Op : std::uint8_t { BeginArray, BeginDict, End, Key, Text, Uint, BeginKind, EndKind };
    struct Value { // the op last: 16 bytes a value
        std::uint64_t number; // Uint's value, BeginKind's kind; else where the text starts in the batch
        std::uint32_t length; // the text's length
        Op op;
    };
    struct Batch {
        std::vector<Value> values;
        std::string texts;
    };

    void Put(Op op, std::uint64_t number = 0);
    void PutText(Op op, const char *text, std::size_t length);
    // Hands the batch being filled to the builder, waiting while it is behind.
    void Send();

    static constexpr std::size_t kBatchValues = 1 << 14;
    static constexpr std::size_t kMostWaiting = 8;

    Batch filling_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> waiting_;
    std::vector<Batch> spare_; // built batches, emptied with their room kept for the reader to fill again
    bool closed_ = false;
};

#endif
