/*
 * Checks the exact text that br::JsonSink produces: escaping, cutting at NUL, replacing bad UTF-8,
 * and equal output to memory and to a file. A sink built on nullptr returns its text from Finish,
 * one built on a FILE writes it there. Both are driven by the same lambda, so a difference can
 * only come from the destination.
 */
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

#include "result/json_sink.h"

namespace {

// One dictionary {key: text} as JsonSink writes it.
std::string OneEntry(const char *key, std::string_view text)
{
    br::JsonSink json(nullptr);
    json.BeginDict();
    json.Text(key, text);
    json.End();
    return json.Finish();
}

TEST(JsonSink, TextsAreEscapedCutAtNulAndMadeValid)
{
    const struct {
        const char *key;
        // A std::string built with an explicit length carries the NUL bytes; a plain literal would
        // end at the first one, and the sink would never see what follows.
        std::string text;
        const char *json;
    } cases[] = {
        {"plain", "Anna", R"({"plain":"Anna"})"},
        {"escapes", "a\"b\\c\nd\re\tf\x01", R"({"escapes":"a\"b\\c\nd\re\tf\u0001"})"},
        {"utf-8", "Grüße 東京 😀", R"({"utf-8":"Grüße 東京 😀"})"},
        {"nul", std::string("up to\0here", 10), R"({"nul":"up to"})"},
        {"invalid", "a\xFF" "b", "{\"invalid\":\"a\xEF\xBF\xBD" "b\"}"},
        {"invalid after nul", std::string("ok\0\xFF", 4), R"({"invalid after nul":"ok"})"},
        {"invalid before nul", std::string("\xC3\0x", 3), "{\"invalid before nul\":\"\xEF\xBF\xBD\"}"},
        {"k\xC3\xA9y", "v", "{\"k\xC3\xA9y\":\"v\"}"},
        {"k\xFF", "v", "{\"k\xEF\xBF\xBD\":\"v\"}"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OneEntry(c.key, c.text), std::string(c.json) + "\n") << c.key;
}

// The text grows past the chunk it goes to a file in, in one value and in many.
TEST(JsonSink, AFileGetsTheSameTextAsMemoryWhateverItsSize)
{
    const std::string large(300000, 'x');
    auto write = [&large](br::JsonSink &json) {
        json.BeginArray();
        json.Text(large);
        for (int i = 0; i < 20000; ++i) {
            json.BeginDict();
            json.Uint("n", static_cast<std::uint64_t>(i));
            json.Text("t", "\"quoted\"");
            json.End();
        }
        json.End();
    };
    br::JsonSink memory(nullptr);
    write(memory);
    const std::string expected = memory.Finish();
    ASSERT_EQ(expected.compare(0, 4, "[\"xx"), 0);
    const std::string last = R"(,{"n":19999,"t":"\"quoted\""}])" "\n";
    EXPECT_EQ(expected.substr(expected.size() - last.size()), last);

    std::unique_ptr<FILE, int (*)(FILE *)> file(std::tmpfile(), std::fclose);
    ASSERT_NE(file, nullptr);
    {
        // The inner scope ends this sink before the file is read back.
        br::JsonSink json(file.get());
        write(json);
        EXPECT_EQ(json.Finish(), "");
    }
    // One byte more than expected is asked for, so a file that is too long fails the comparison
    // instead of being cut to match. The resize to fread's count exposes a short one.
    std::string written(expected.size() + 1, '\0');
    std::rewind(file.get());
    written.resize(std::fread(&written[0], 1, written.size(), file.get()));
    EXPECT_EQ(written, expected);
    EXPECT_EQ(br::JsonSink(nullptr).Finish(), "null\n") << "a result of nothing";
}

} // namespace
