/*
 * Compares two JSON texts on a fixed list of top-level members and returns an empty string when
 * those agree, or else a sentence about the first that differs. Both texts are parsed, the listed
 * members are compared as value trees, and a mismatch is reported with both values shortened.
 * Parsing, comparing and printing keep pending work on explicit stacks instead of recursing, so
 * deep nesting does not use up the call stack.
 */
#include "engine/session/final_state_comparison.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <utility>
#include <vector>

namespace eng {

namespace {

using rapidjson::Value;

// An array or object being walked, and its next element.
struct Open {
    const Value* value = nullptr;
    rapidjson::SizeType next = 0;
};

bool sameJson(const Value& a, const Value& b) {
    std::vector<std::pair<const Value*, const Value*>> todo{{&a, &b}};
    while (!todo.empty()) {
        // Copied out, since pop_back destroys the pair and the pushes below may move the rest.
        const auto [x, y] = todo.back();
        todo.pop_back();
        if (x->IsArray() && y->IsArray()) {
            if (x->Size() != y->Size()) {
                return false;
            }
            for (rapidjson::SizeType i = 0; i < x->Size(); ++i) {
                todo.emplace_back(&(*x)[i], &(*y)[i]);
            }
        } else if (x->IsObject() && y->IsObject()) {
            // Members in any order, as a JSON object means them.
            if (x->MemberCount() != y->MemberCount()) {
                return false;
            }
            for (auto member = x->MemberBegin(); member != x->MemberEnd(); ++member) {
                const auto other = y->FindMember(member->name);
                if (other == y->MemberEnd()) {
                    return false;
                }
                todo.emplace_back(&member->value, &other->value);
            }
        } else if (x->IsArray() || x->IsObject() || y->IsArray() || y->IsObject() || *x != *y) {
            // Scalars compare without recursion.
            return false;
        }
    }
    return true;
}

std::string shortJson(const Value& value, std::size_t most) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    std::vector<Open> open;
    const auto enter = [&](const Value& v) {
        if (v.IsArray()) {
            writer.StartArray();
            open.push_back({&v, 0});
        } else if (v.IsObject()) {
            writer.StartObject();
            open.push_back({&v, 0});
        } else {
            v.Accept(writer);
        }
    };
    enter(value);
    // Stops once the text exceeds `most`, so a huge value is not written out in full; the unclosed
    // JSON left then is cut below.
    while (!open.empty() && buffer.GetSize() <= most) {
        Open& top = open.back();
        const Value& v = *top.value;
        if (v.IsArray()) {
            if (top.next == v.Size()) {
                writer.EndArray();
                open.pop_back();
            } else {
                // `next` advances before enter() runs, because its push may reallocate `open` and
                // leave `top` dangling.
                enter(v[top.next++]);
            }
        } else if (top.next == v.MemberCount()) {
            writer.EndObject();
            open.pop_back();
        } else {
            const auto member = v.MemberBegin() + top.next++;
            writer.Key(member->name.GetString(), member->name.GetStringLength());
            enter(member->value);
        }
    }
    std::string text(buffer.GetString(), buffer.GetSize());
    if (text.size() <= most) {
        return text;
    }
    // Cut at a character's start, not inside one.
    std::size_t cut = most;
    // Steps back over UTF-8 continuation bytes (10xxxxxx). With most = 3, the five bytes of "é"
    // after a quote and an a, then a quote, give cut 3, then 2, keeping the quote and the a.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return text.substr(0, cut) + "...";
}

}  // namespace

std::string finalStateDifference(std::string_view recorded, std::string_view replayed) {
    rapidjson::Document want, got;
    want.Parse<rapidjson::kParseIterativeFlag>(recorded.data(), recorded.size());
    got.Parse<rapidjson::kParseIterativeFlag>(replayed.data(), replayed.size());
    if (want.HasParseError() || !want.IsObject()) {
        return "the recorded final state is not a JSON object";
    }
    if (got.HasParseError() || !got.IsObject()) {
        return "the replayed final state is not a JSON object";
    }
    // Stands in for an absent member, so absent equals an explicit null, and absent on both sides
    // is no difference.
    static const Value NONE;
    for (const char* member : REPLAYED_MEMBERS) {
        const auto w = want.FindMember(member);
        const auto g = got.FindMember(member);
        const Value& wanted = w == want.MemberEnd() ? NONE : w->value;
        const Value& played = g == got.MemberEnd() ? NONE : g->value;
        if (!sameJson(wanted, played)) {
            return "the replay ends with another \"" + std::string(member) +
                   "\" than the recording: recorded " + shortJson(wanted, SHOWN_VALUE_BYTES) +
                   ", replayed " + shortJson(played, SHOWN_VALUE_BYTES);
        }
    }
    return "";
}

}  // namespace eng
