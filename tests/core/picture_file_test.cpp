#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "core/escape/picture_file.h"
#include "storage_test_support.h"

namespace vorlith {
namespace {

TEST(PictureFile, FormatOfName) {
    struct Case {
        const char* name;
        std::optional<PictureFormat> format;
    };
    for (const Case c : {
             Case{"picture.bmp", PictureFormat::Bitmap},
             Case{"/a/b/PICTURE.BMP", PictureFormat::Bitmap},
             Case{"picture.Png", PictureFormat::Png},
             Case{"picture.PNG", PictureFormat::Png},
             Case{"picture", std::nullopt},
             Case{"picture.png.txt", std::nullopt},
             Case{"picture.jpg", std::nullopt},
             Case{"png", std::nullopt},
             Case{"pictures.png/picture", std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PictureFormatOfName(c.name), c.format);
    }
}

TEST(PictureFile, WritesTheBytesAndReportsFailures) {
    const test::ScratchDirectory directory;
    const std::vector<std::uint8_t> bytes = {'B', 'M', 0, 1, 2, 255};
    std::error_code error = std::make_error_code(std::errc::io_error);
    ASSERT_TRUE(WritePictureFile(directory / "new.bmp", bytes, error));
    EXPECT_FALSE(error);
    EXPECT_EQ(test::ReadBytes(directory / "new.bmp"), std::string("BM\0\1\2\xFF", 6));

    EXPECT_FALSE(WritePictureFile(directory / "missing" / "x.png", bytes, error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    // A directory of that name is never replaced, and nothing is left beside it.
    std::filesystem::create_directory(directory / "taken.png");
    EXPECT_FALSE(WritePictureFile(directory / "taken.png", bytes, error));
    EXPECT_TRUE(error);
    EXPECT_TRUE(std::filesystem::is_directory(directory / "taken.png"));
    EXPECT_EQ(directory.Names(), (std::vector<std::string>{"new.bmp", "taken.png"}));
}

} // namespace
} // namespace vorlith
