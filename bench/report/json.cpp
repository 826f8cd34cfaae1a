// A recursive-descent JSON reader. Strings keep \u escapes of the basic plane as UTF-8; the
// benchmark library writes only plain names, so nothing more is needed.
#include "json.h"

#include <cctype>
#include <cstdlib>

namespace {

// Reads the text in one forward pass, with the cursor pos_ shared by all the methods. Value looks
// at the first character and hands over to the reader for that kind, and Object and Array call
// Value again for their contents, so the call depth follows the nesting of the document. Each
// reader leaves the cursor just after what it took; a failure returns nothing and is passed
// straight up, without trying another reading. The parser only views the text, which must stay
// alive while it runs.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::optional<Json> Document() {
    std::optional<Json> value = Value();
    SkipSpace();
    // Only white space may follow the value, so "{} x" is rejected although its first part is
    // complete.
    if (pos_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  std::optional<Json> Value() {
    SkipSpace();
    if (pos_ == text_.size()) return std::nullopt;
    switch (text_[pos_]) {
      case '{':
        return Object();
      case '[':
        return Array();
      case '"':
        return StringValue();
      case 't':
        return Literal("true", Json{.type = Json::Type::kBool, .boolean = true});
      case 'f':
        return Literal("false", Json{.type = Json::Type::kBool});
      case 'n':
        return Literal("null", Json{});
      default:
        // Any other first character goes to the number reader, which fails when no number starts
        // there; a stray ']' or ',' is refused this way.
        return Number();
    }
  }

  // Expects the cursor on the opening brace. Members keep their order and duplicate keys are all
  // stored; Json::Find then returns the first.
  std::optional<Json> Object() {
    Json object{.type = Json::Type::kObject};
    ++pos_;
    if (Consume('}')) return object;
    do {
      // String does not skip white space itself. After a comma a key is required, so a trailing
      // comma as in {"a":1,} fails.
      SkipSpace();
      std::optional<std::string> key = String();
      if (!key || !Consume(':')) return std::nullopt;
      std::optional<Json> value = Value();
      if (!value) return std::nullopt;
      object.members.emplace_back(std::move(*key), std::move(*value));
    } while (Consume(','));
    if (!Consume('}')) return std::nullopt;
    return object;
  }

  // Expects the cursor on the opening bracket. After a comma another value is required, so "[1,]"
  // fails in Value.
  std::optional<Json> Array() {
    Json array{.type = Json::Type::kArray};
    ++pos_;
    if (Consume(']')) return array;
    do {
      std::optional<Json> value = Value();
      if (!value) return std::nullopt;
      array.items.push_back(std::move(*value));
    } while (Consume(','));
    if (!Consume(']')) return std::nullopt;
    return array;
  }

  std::optional<Json> StringValue() {
    std::optional<std::string> text = String();
    if (!text) return std::nullopt;
    return Json{.type = Json::Type::kString, .string = std::move(*text)};
  }

  std::optional<std::string> String() {
    if (pos_ == text_.size() || text_[pos_] != '"') return std::nullopt;
    std::string result;
    // Starts past the opening quote. An escape leaves the cursor on its last character, and the
    // loop's own increment then steps over it.
    for (++pos_; pos_ < text_.size(); ++pos_) {
      char c = text_[pos_];
      if (c == '"') {
        ++pos_;
        return result;
      }
      if (c != '\\') {
        result += c;
        continue;
      }
      // The end test comes first because Escape reads the character at the cursor unchecked.
      if (++pos_ == text_.size() || !Escape(result)) return std::nullopt;
    }
    return std::nullopt;
  }

  bool Escape(std::string& result) {
    switch (text_[pos_]) {
      case '"':
        result += '"';
        return true;
      case '\\':
        result += '\\';
        return true;
      case '/':
        result += '/';
        return true;
      case 'b':
        result += '\b';
        return true;
      case 'f':
        result += '\f';
        return true;
      case 'n':
        result += '\n';
        return true;
      case 'r':
        result += '\r';
        return true;
      case 't':
        result += '\t';
        return true;
      case 'u':
        return CodePoint(result);
      default:
        return false;
    }
  }

  bool CodePoint(std::string& result) {
    // The cursor is on the 'u', so the fourth digit is at pos_ + 4, which must lie inside the
    // text.
    if (pos_ + 4 >= text_.size()) return false;
    const std::string digits(text_.substr(pos_ + 1, 4));
    char* end = nullptr;
    const unsigned long code = std::strtoul(digits.c_str(), &end, 16);
    // The conversion must use up all four characters; "12G4" stops at the G and is rejected.
    if (end != digits.c_str() + 4) return false;
    pos_ += 4;
    if (code < 0x80) {
      result += static_cast<char>(code);
    } else if (code < 0x800) {
      // Two bytes hold 11 bits: 0xB5 becomes 0xC0 | 2 and 0x80 | 0x35, that is C2 B5.
      result += static_cast<char>(0xC0 | (code >> 6));
      result += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      // Three bytes hold 16 bits: 0x20AC becomes E2 82 AC.
      result += static_cast<char>(0xE0 | (code >> 12));
      result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      result += static_cast<char>(0x80 | (code & 0x3F));
    }
    return true;
  }

  std::optional<Json> Number() {
    // strtod needs a terminated string, which a view does not promise, so a piece of at most 64
    // characters is copied; the cursor then advances by what strtod used.
    const std::string rest(text_.substr(pos_, 64));
    char* end = nullptr;
    const double value = std::strtod(rest.c_str(), &end);
    if (end == rest.c_str()) return std::nullopt;
    pos_ += static_cast<size_t>(end - rest.c_str());
    return Json{.type = Json::Type::kNumber, .number = value};
  }

  // Does not look at what follows the word. In "trueish" the rest stays unread, and the caller
  // fails on it because it expects a comma, a closing bracket or the end.
  std::optional<Json> Literal(std::string_view word, Json value) {
    if (text_.substr(pos_, word.size()) != word) return std::nullopt;
    pos_ += word.size();
    return value;
  }

  // Skips white space even when the character does not match, but then leaves the character itself
  // unread, so the caller can test for another one.
  bool Consume(char c) {
    SkipSpace();
    if (pos_ == text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  void SkipSpace() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

// The pointer leads into this tree and is valid only while the tree lives unchanged. A value that
// is no object has no members, so the result is nullptr.
const Json* Json::Find(std::string_view key) const {
  for (const auto& [name, value] : members) {
    if (name == key) return &value;
  }
  return nullptr;
}

std::string Json::StringAt(std::string_view key) const {
  const Json* value = Find(key);
  return value && value->type == Type::kString ? value->string : std::string();
}

std::optional<Json> ParseJson(std::string_view text) {
  return Parser(text).Document();
}
