/*
** Writes a result as JSON as it is made: dictionaries as objects with their
** keys in order, integers as numbers, a result of nothing as null.  Text goes
** to the file in chunks, so a large result never stands in memory whole.
*/
#ifndef JSON_SINK_H
#define JSON_SINK_H

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "result/result_sink.h"

namespace br {

class JsonSink : public ResultSink {
public:
    // file null: the text is kept, for Take.
    explicit JsonSink(FILE *file) : file(file) {}
    ~JsonSink() override;
    JsonSink(const JsonSink &) = delete;
    JsonSink &operator=(const JsonSink &) = delete;

    void BeginArray() override;
    void BeginDict() override;
    void End() override;
    void Uint(std::uint64_t value) override;
    // A value that is nothing: null.
    void Null();
    // Checks and escapes the text in one pass.
    void Text(std::string_view text) override;
    using ResultSink::Key;
    using ResultSink::Text;
    using ResultSink::Uint;

    // Ends the text ("null" when nothing was put) with a newline and writes
    // what is left; then the whole text when there is no file.
    std::string Finish();

    // Ends a line of JSON Lines: the next value begins the next line.  What
    // is left goes to the file when the sink does.
    void EndLine();

private:
    void PutKey(const char *key, std::size_t length) override;
    void PutText(std::string_view text) override;
    // Before a value: the comma that separates it from the one before.
    void Separate();
    void Open(char bracket, bool dict);
    // text up to its first NUL; false, with part of it appended, where it is not valid UTF-8.
    bool AppendString(std::string_view text);
    // After a value: a full chunk goes to the file.
    void Step();
    // The text is written into a buffer of its own: appending to a
    // std::string cost a call per piece, and JSON is made of small pieces.
    void Put(const char *bytes, std::size_t count);
    void Put(char c);
    void Grow(std::size_t more);

    struct Container {
        bool dict;
        bool empty;
    };
    FILE *file;
    std::unique_ptr<char[]> buffer;
    std::size_t capacity = 0;
    std::size_t used = 0;
    std::vector<Container> open;
    bool afterKey = false;
    bool any = false;
};

} // namespace br

#endif
