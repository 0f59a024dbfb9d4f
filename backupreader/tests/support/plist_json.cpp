/*
 * Feeds the tree through EmitPlist to a JsonSink and drops the last character.
 */
#include "support/plist_json.h"

#include "result/json_sink.h"
#include "result/plist_sink.h"

std::string PlistToJson(plist_t node)
{
    br::JsonSink json(nullptr);
    br::EmitPlist(node, json);
    std::string text = json.Finish();
    text.pop_back();
    return text;
}
