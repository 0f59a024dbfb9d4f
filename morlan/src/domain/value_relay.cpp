/*
 * Queues scan values as small tagged entries on one thread and replays them into a RecordBuilder
 * on another. Put and PutText fill filling_ without a lock, since only the reading thread touches
 * it; waiting_, spare_ and closed_ are shared and guarded by mutex_. Send queues the full batch,
 * Build takes it, and the emptied batch goes back through spare_. The reader calls Begin, scans
 * through kVisitor, calls Finish for each category, and calls Close after the last.
 */
#include "domain/value_relay.h"

#include <memory>

#include "domain/record_builder.h"

namespace {

ValueRelay *Of(void *context)
{
    return static_cast<ValueRelay *>(context);
}

} // namespace

const ScanVisitor ValueRelay::kVisitor = {
    [](void *context) { Of(context)->Put(BeginArray); },
    [](void *context) { Of(context)->Put(BeginDict); },
    [](void *context) { Of(context)->Put(End); },
    [](void *context, const char *key) { Of(context)->PutText(Key, key, std::char_traits<char>::length(key)); },
    [](void *context, const char *text, size_t length) { Of(context)->PutText(Text, text, length); },
    [](void *context, uint64_t value) { Of(context)->Put(Uint, value); }};

void ValueRelay::Put(Op op, std::uint64_t number)
{
    filling_.values.push_back({number, 0, op});
    if (filling_.values.size() >= kBatchValues)
        Send();
}

void ValueRelay::PutText(Op op, const char *text, std::size_t length)
{
    // Stores an offset, not a pointer, because texts may move as it grows: "ab" then "cde" in a
    // new batch give offsets 0 and 2.
    filling_.values.push_back({filling_.texts.size(), static_cast<std::uint32_t>(length), op});
    filling_.texts.append(text, length);
    if (filling_.values.size() >= kBatchValues)
        Send();
}

void ValueRelay::Send()
{
    std::unique_lock<std::mutex> lock(mutex_);
    // With 8 batches queued the reader stops here until Build takes one, so Build must be running
    // by then.
    changed_.wait(lock, [this] { return waiting_.size() < kMostWaiting; });
    waiting_.push_back(std::move(filling_));
    if (spare_.empty()) {
        filling_ = Batch();
    } else {
        filling_ = std::move(spare_.back());
        spare_.pop_back();
    }
    // Both threads wait on changed_, each for its own condition, hence notify_all.
    changed_.notify_all();
}

void ValueRelay::Begin(int kind)
{
    Put(BeginKind, static_cast<std::uint64_t>(kind));
}

// A category's records go as soon as its values are read, whatever the batch holds.
void ValueRelay::Finish()
{
    Put(EndKind);
    Send();
}

void ValueRelay::Close()
{
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    changed_.notify_all();
}

void ValueRelay::Build(const std::function<void(int kind, RecordList *records)> &done)
{
    // Declared outside the loop because a category may span several batches.
    std::unique_ptr<RecordBuilder> builder;
    int kind = 0;
    for (;;) {
        Batch batch;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return !waiting_.empty() || closed_; });
            // Tested instead of closed_, so batches queued before Close are still built.
            if (waiting_.empty())
                return;
            batch = std::move(waiting_.front());
            waiting_.pop_front();
            changed_.notify_all();
        }
        for (const Value &value : batch.values) {
            const char *text = batch.texts.data() + value.number;
            if (value.op == BeginKind) {
                kind = static_cast<int>(value.number);
                builder = std::make_unique<RecordBuilder>(kind);
            } else if (builder == nullptr) {
                continue;
            } else if (value.op == EndKind) {
                // Runs on the building thread with mutex_ released, so the reader can go on
                // queueing meanwhile.
                done(kind, builder->Take());
                builder.reset();
            } else if (value.op == BeginArray) {
                builder->BeginArray();
            } else if (value.op == BeginDict) {
                builder->BeginDict();
            } else if (value.op == End) {
                builder->End();
            } else if (value.op == Key) {
                builder->Key(std::string_view(text, value.length));
            } else if (value.op == Text) {
                builder->Text(text, value.length);
            } else {
                builder->Uint(value.number);
            }
        }
        batch.values.clear();
        batch.texts.clear();
        std::lock_guard<std::mutex> lock(mutex_);
        spare_.push_back(std::move(batch));
    }
}
