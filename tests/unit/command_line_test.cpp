// Reading a command line's words: valued options, flags, plain words, "--" and
// "--name=value", each item with the words it came from.
#include "frontend/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using frontend::CommandLine;
using frontend::CommandLineItem;
using frontend::Syntax;

// Every item in order, one a line: its kind, name and value, and its words.
std::string Items(const std::vector<std::string>& words, const Syntax& syntax) {
  CommandLine line(words, syntax);
  std::string out;
  // Next gives an empty optional once the words run out, so an empty list of words yields an empty
  // string.
  while (const std::optional<CommandLineItem> item = line.Next()) {
    switch (item->kind) {
      case CommandLineItem::Kind::Option:
        // A missing value is spelled out because it differs from an empty one: --top= prints as
        // "option --top=", a trailing --top as "option --top (no value)".
        out += "option " + item->name + (item->value ? "=" + *item->value : " (no value)");
        break;
      case CommandLineItem::Kind::Flag:
        out += "flag " + item->name;
        break;
      case CommandLineItem::Kind::Word:
        // Read without a check: a plain word, like an unknown one below, must carry its text in
        // value even when that text is empty.
        out += "word " + *item->value;
        break;
      case CommandLineItem::Kind::Unknown:
        out += "unknown " + *item->value;
        break;
    }
    // The range is half open: -o A.ANS at words 1 and 2 prints [1,3), while --top=12 fills one
    // word and prints [0,1). A -- that ends the options yields no item and shows only as a gap in
    // the numbers.
    out += " [" + std::to_string(item->first) + "," + std::to_string(item->end) + ")\n";
  }
  return out;
}

TEST(CommandLine, TellsOptionsFlagsAndWordsApart) {
  // As the batch commands read their words.
  const Syntax batch{.valued = {"-o", "--top"},
                     .flags = {"--force"},
                     .inlineValues = true,
                     .endOfOptions = true,
                     .dashIsWord = true};
  // As the program's own command line reads them.
  const Syntax program{.valued = {"--keys"}, .flags = {"--headless"}};
  struct Case {
    const char* what;
    // A reference, so batch and program must be declared before the table and live as long as it
    // does.
    const Syntax& syntax;
    std::vector<std::string> words;
    std::string items;
  };
  // The same words under both syntaxes show what the switches change: "-" is a word for batch but
  // unknown for program, and --keys=K is unknown where inlineValues is not set.
  const Case cases[] = {
      {"options, flags and words in order",
       batch,
       {"P.ZUV", "-o", "A.ANS", "--force", "--top", "4"},
       "word P.ZUV [0,1)\noption -o=A.ANS [1,3)\nflag --force [3,4)\noption --top=4 [4,6)\n"},
      {"a value of its own word may look like an option",
       batch,
       {"-o", "--force"},
       "option -o=--force [0,2)\n"},
      {"a value in the option's word", batch, {"--top=12"}, "option --top=12 [0,1)\n"},
      {"an empty value in the option's word", batch, {"--top="}, "option --top= [0,1)\n"},
      {"only long options take a value in their word", batch, {"-o=A"}, "unknown -o=A [0,1)\n"},
      {"a flag takes no value", batch, {"--force=yes"}, "unknown --force=yes [0,1)\n"},
      {"a valued option at the end has none",
       batch,
       {"P", "--top"},
       "word P [0,1)\noption --top (no value) [1,2)\n"},
      {"an option of no one's", batch, {"--frobnicate"}, "unknown --frobnicate [0,1)\n"},
      {"after -- every word is plain, even another --",
       batch,
       {"--", "--force", "--"},
       "word --force [1,2)\nword -- [2,3)\n"},
      {"standard input and the empty word are plain",
       batch,
       {"-", ""},
       "word - [0,1)\nword  [1,2)\n"},
      {"without those rules they are unknown",
       program,
       {"-", "", "--", "--keys=K"},
       "unknown - [0,1)\nunknown  [1,2)\nunknown -- [2,3)\nunknown --keys=K [3,4)\n"},
      {"the program's words",
       program,
       {"--headless", "--keys", "-", "A.ZUV"},
       "flag --headless [0,1)\noption --keys=- [1,3)\nword A.ZUV [3,4)\n"},
      {"no words", program, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Comparing one whole string checks kinds, values, order and ranges together, and an extra or
    // lacking item fails too.
    EXPECT_EQ(Items(c.words, c.syntax), c.items);
  }
}

}  // namespace
