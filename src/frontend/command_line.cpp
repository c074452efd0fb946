/*
 * Splits a command's words into plain words, options with values, flags and unknown items, one for
 * each call of Next, by the rules in syntax_. The position and the end-of-options mark carry over
 * between calls, so the items come in order, once.
 */
#include "frontend/command_line.h"

#include <algorithm>

namespace frontend {

namespace {

bool Contains(const std::vector<std::string_view>& list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

bool CommandLine::IsWord(const std::string& word) const {
  if (optionsEnded_) return true;
  if (word.empty() || word == "-") return syntax_.dashIsWord;
  return word[0] != '-';
}

std::optional<CommandLineItem> CommandLine::Next() {
  while (at_ < words_.size()) {
    CommandLineItem item;
    item.first = at_;
    const std::string& word = words_[at_++];
    item.end = at_;
    if (IsWord(word)) {
      item.kind = CommandLineItem::Kind::Word;
      item.value = word;
      return item;
    }
    if (syntax_.endOfOptions && word == "--") {
      optionsEnded_ = true;
      continue;
    }
    std::string name = word;
    std::optional<std::string> value;
    const size_t equals = word.find('=');
    // Only the first "=" splits: "--text=a=b" gives the value "a=b", while "-o=x" stays whole.
    if (syntax_.inlineValues && word.rfind("--", 0) == 0 && equals != std::string::npos) {
      name = word.substr(0, equals);
      value = word.substr(equals + 1);
    }
    if (Contains(syntax_.valued, name)) {
      // The next word is taken whatever it looks like, even "--force". At the end of the words the
      // value stays unset, unlike the empty one of "--text=".
      if (!value && at_ < words_.size()) value = words_[at_++];
      item.kind = CommandLineItem::Kind::Option;
      item.name = std::move(name);
      item.value = std::move(value);
      item.end = at_;
      return item;
    }
    // A flag given an inline value is not a flag here; it becomes Unknown, with the whole word
    // kept for the message.
    if (!value && Contains(syntax_.flags, name)) {
      item.kind = CommandLineItem::Kind::Flag;
      item.name = std::move(name);
      return item;
    }
    item.kind = CommandLineItem::Kind::Unknown;
    item.value = word;
    return item;
  }
  return std::nullopt;
}

}  // namespace frontend
