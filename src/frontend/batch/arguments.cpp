/*
 * Turns a batch command's words into one input name and a table of option values, then answers
 * typed questions about them. The constructor reads every word and refuses unknown options,
 * missing values and a missing or second input. Repeats, ranges and choices are checked only when
 * a command asks for that option, so a mistake in an option nobody queries goes unreported. Each
 * refusal made here is a UsageError.
 */
#include "frontend/batch/arguments.h"

#include <algorithm>

#include "frontend/command_line.h"

namespace frontend::batch {

namespace {

bool Contains(std::initializer_list<std::string_view> list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

Arguments::Arguments(const std::vector<std::string>& words,
                     std::initializer_list<std::string_view> valued,
                     std::initializer_list<std::string_view> flags) {
  CommandLine line(words, {.valued = valued,
                           .flags = flags,
                           .inlineValues = true,
                           .endOfOptions = true,
                           .dashIsWord = true});
  bool haveInput = false;
  while (const std::optional<CommandLineItem> item = line.Next()) {
    switch (item->kind) {
      case CommandLineItem::Kind::Word:
        if (haveInput) throw UsageError("one input file only, not also " + *item->value);
        input_ = *item->value;
        haveInput = true;
        break;
      case CommandLineItem::Kind::Option:
        if (!item->value) throw UsageError(item->name + " needs a value");
        // Repeats are collected in order, because Values returns them all while Value refuses more
        // than one.
        values_[item->name].push_back(*item->value);
        break;
      case CommandLineItem::Kind::Flag:
        // A flag leaves an empty string, so its key is present and each repeat is still counted.
        values_[item->name].push_back({});
        break;
      case CommandLineItem::Kind::Unknown:
        throw UsageError("unknown option " + *item->value);
    }
  }
  if (!haveInput) throw UsageError("no input file given");
  // An output name is made from the input's, and standard input has none.
  if (input_ == "-" && Contains(valued, "-o") && !Has("-o")) {
    throw UsageError("standard input has no name to make the output's from: name it with -o");
  }
}

std::optional<std::string> Arguments::Value(std::string_view option) const {
  auto it = values_.find(std::string(option));
  if (it == values_.end()) return std::nullopt;
  // An entry is created only together with its first value, so front() below always has something
  // to return.
  if (it->second.size() > 1) throw UsageError(std::string(option) + " given more than once");
  return it->second.front();
}

std::vector<std::string> Arguments::Values(std::string_view option) const {
  auto it = values_.find(std::string(option));
  return it == values_.end() ? std::vector<std::string>{} : it->second;
}

int Arguments::Number(std::string_view option, int low, int high, int fallback) const {
  const std::optional<std::string> text = Value(option);
  // The fallback is returned as given, without a range check, so it may lie outside low..high to
  // mark an absent option.
  return text ? ParseNumber(*text, low, high, option) : fallback;
}

std::string Arguments::Choice(std::string_view option,
                              std::initializer_list<std::string_view> choices) const {
  const std::optional<std::string> text = Value(option);
  // The first choice doubles as the default, so the list must not be empty.
  if (!text) return std::string(*choices.begin());
  if (Contains(choices, *text)) return *text;
  std::string list;
  for (std::string_view c : choices) list += (list.empty() ? "" : ", ") + std::string(c);
  throw UsageError(std::string(option) + " takes one of " + list + ", not " + *text);
}

void Arguments::Exclusive(std::string_view a, std::string_view b) const {
  if (Has(a) && Has(b))
    throw UsageError(std::string(a) + " and " + std::string(b) + " exclude each other");
}

int ParseNumber(std::string_view text, int low, int high, std::string_view what) {
  const std::string range = std::string(what) + " takes a whole number from " +
                            std::to_string(low) + " to " + std::to_string(high);
  // Nine digits at most keep the value within a 32-bit long, so stol cannot overflow. Signs and
  // blanks are refused as well, and so is a number padded with zeros to ten digits.
  if (text.empty() || text.size() > 9 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    throw UsageError(range + ", not \"" + std::string(text) + "\"");
  }
  const long value = std::stol(std::string(text));
  if (value < low || value > high) throw UsageError(range + ", not " + std::string(text));
  return static_cast<int>(value);
}

// Empty parts are kept: "a,,b" gives "a", "" and "b", a trailing separator adds an empty last
// part, and empty text gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    parts.emplace_back(text.substr(start, at == std::string_view::npos ? text.npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

}  // namespace frontend::batch
