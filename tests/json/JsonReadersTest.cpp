#include <gtest/gtest.h>

#include "platform/json/NlohmannJsonReader.h"
#include "tests/json/JsonOutcome.h"
#include "tests/json/JsonReaderCases.h"

namespace {

// The table that the browser's reader answers too (tests/web/json-readers.test.js): here it
// holds the native reader to the outcomes that the table writes down.
TEST(JsonReaders, NativeReaderAnswersEveryCaseOfTheTable) {
  const auto cases = nkb::test::jsonReaderCases(NKB_JSON_READER_CASES);
  ASSERT_FALSE(cases.empty());
  const platform::NlohmannJsonReader reader;
  for (const auto& c : cases) {
    EXPECT_EQ(nkb::test::jsonOutcome(reader, c.text), c.outcome)
        << c.group << ": " << c.text.substr(0, 80);
  }
}

TEST(JsonReaders, WalkingOutsideADocumentReadsNothing) {
  const platform::NlohmannJsonReader reader;
  const auto document = reader.parse(R"({"a":[1]})");
  ASSERT_NE(document, nullptr);
  const nkb::JsonValue top(*document);
  const auto array = top.member("a");
  ASSERT_TRUE(array.has_value());
  // Past the end, before the start, a member of an array, an element of an object: null.
  for (const nkb::JsonValue value : {(*array)[1], (*array)[-1], top[0]}) {
    EXPECT_EQ(value.kind(), nkb::JsonDocument::Kind::Null);
  }
  EXPECT_FALSE(array->member("a").has_value());
  EXPECT_EQ(document->kind(12345), nkb::JsonDocument::Kind::Null);
  EXPECT_EQ(&document->reader(), &reader);
}

}  // namespace
