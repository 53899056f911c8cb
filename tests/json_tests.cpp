// The JSON writer every command of the history tool prints through.
#include <gtest/gtest.h>

#include <cmath>

#include "history/Json.h"

namespace tk {
namespace {

TEST(JsonWriter, FiguresThatAreNoNumberAreWrittenAsNull) {
    const Json document = {{"nan", JsonNumber(std::nan(""))},
                           {"infinity", JsonNumber(-HUGE_VAL)},
                           {"third", JsonNumber(1.0 / 3)}};
    const std::string text = JsonText(document);
    EXPECT_EQ(text.find("nan"), text.rfind("nan")) << text; // the key only
    const nlohmann::json back = nlohmann::json::parse(text);
    EXPECT_TRUE(back["nan"].is_null());
    EXPECT_TRUE(back["infinity"].is_null());
    EXPECT_EQ(back["third"].get<double>(), 1.0 / 3); // every digit survives
    EXPECT_EQ(text.back(), '\n');
    // Keys stay in the order they were added.
    EXPECT_LT(text.find("\"nan\""), text.find("\"infinity\""));
    EXPECT_LT(text.find("\"infinity\""), text.find("\"third\""));
}

} // namespace
} // namespace tk
