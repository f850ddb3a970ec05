#include <gtest/gtest.h>

#include "model/text_file.h"

TEST(TextFile, Windows1252RoundTrip)
{
    const std::string utf8 = "Polinômios ç ã € “x” Não";
    const std::string bytes = utf8_to_cp1252(utf8);
    EXPECT_EQ(bytes.size(), utf8.size() - 10);  // every accent and sign is one byte
    EXPECT_EQ(static_cast<unsigned char>(bytes[5]), 0xF4);  // ô
    EXPECT_EQ(cp1252_to_utf8(bytes), utf8);
    EXPECT_EQ(utf8_to_cp1252("日"), "?");
}
