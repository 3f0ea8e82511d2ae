/*
 * Builds PE images in memory with the support builder, reads their version resource through a
 * memory source, and checks what the reader returns. A sound image must give a block whose
 * StringFileInfo values and VarFileInfo translation can be queried through MakeVersionInfoBuffer.
 * An image with one field broken must give the listed VersionReadError. Every check runs for both
 * the 32-bit and the PE32+ layout, since the builder places the optional header's fields
 * differently in each.
 */
#include "platform/version/CMemorySource.h"
#include "platform/version/VersionInfo.h"
#include "platform/version/VersionResource.h"
#include "support/VersionImageBuilder.h"
#include "support/VersionQuery.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace version_image;

// The memory source points into `bytes`, so the reader sees exactly those bytes and nothing past
// their size.
VersionResource Read(const Bytes& bytes) {
    return ReadVersionResource(CMemorySource(bytes.data(), bytes.size()));
}

TEST(VersionMalformedTest, TheGeneratedImageIsReadInBothFormats) {
    // false builds the 32-bit layout and true the PE32+ one.
    for (const bool pe32Plus : {false, true}) {
        const VersionResource resource = Read(BuildPe(StandardBlock(), pe32Plus).bytes);
        // ASSERT ends the whole test on failure, and Why() puts the reader's reason into the
        // failure message.
        ASSERT_TRUE(resource) << resource.Status().Why();
        // The query helpers work on the buffer that MakeVersionInfoBuffer makes, not on the
        // resource itself.
        std::vector<BYTE> buffer = MakeVersionInfoBuffer(resource.Value());
        EXPECT_EQ(QueryText(buffer, "\\StringFileInfo\\040904B0\\FileVersion"),
                  "FileVersion value");
    }
}

// The data starts inside its section but runs past the section's raw data, on in the file: a
// data file's loader reads it from the file (pefile cuts it at the section's end instead).
TEST(VersionMalformedTest, ResourceDataRunningPastItsSectionIsReadFromTheFile) {
    PeImage image = BuildPe(StandardBlock());
    // This is the block's distance from the start of the resource directory, plus 8. For example,
    // a block 0x90 bytes in gives 0x98, so a section whose data begins at the directory ends eight
    // bytes into the block.
    const std::uint32_t toBlock = static_cast<std::uint32_t>(image.block - image.resources) + 8;
    PutDword(image.bytes, image.section + 8, toBlock);  // VirtualSize
    PutDword(image.bytes, image.section + 16, toBlock); // SizeOfRawData
    // Both sizes now stop short of the block's end, but the file's bytes still hold all of it.
    const VersionResource resource = Read(image.bytes);
    ASSERT_TRUE(resource) << resource.Status().Why();
    std::vector<BYTE> buffer = MakeVersionInfoBuffer(resource.Value());
    // ProductVersion and the Translation value lie well past the block's first eight bytes, so
    // finding them shows the whole block was read.
    EXPECT_EQ(QueryText(buffer, "\\StringFileInfo\\040904B0\\ProductVersion"),
              "ProductVersion value");
    EXPECT_TRUE(QueryBinary(buffer, "\\VarFileInfo\\Translation"));
}

// Each case breaks one thing of a sound image; the reader must say Malformed (or find no
// version), never crash, hang or read outside the bytes.
TEST(VersionMalformedTest, BrokenImagesAreRefused) {
    // A name for the failure message, a change made in place to a freshly built image, and the
    // error expected after it.
    struct Case {
        const char* name;
        std::function<void(PeImage&)> breakIt;
        VersionReadError error;
    };
    // cut keeps an absolute number of bytes, while cutFromEnd drops n from the end; cutFromEnd(40)
    // on a 1000-byte image leaves 960.
    const auto cut = [](std::size_t size) { return [size](PeImage& i) { i.bytes.resize(size); }; };
    const auto cutFromEnd = [](std::size_t n) {
        return [n](PeImage& i) { i.bytes.resize(i.bytes.size() - n); };
    };
    // The offset is taken relative to a PeImage field chosen by pointer-to-member, so one case
    // fits both layouts. delta is unsigned, so -4 wraps and still lands four bytes before the
    // field: 0x98 + (size_t)-4 gives 0x94.
    const auto dword = [](std::size_t PeImage::*field, std::size_t delta, std::uint32_t value) {
        return [=](PeImage& i) { PutDword(i.bytes, i.*field + delta, value); };
    };
    const auto word = [](std::size_t PeImage::*field, std::size_t delta, std::uint16_t value) {
        return [=](PeImage& i) { PutWord(i.bytes, i.*field + delta, value); };
    };
    // The last case expects None: an oversized section count still lets the version be read.
    const Case cases[] = {
        {"TruncatedInDosHeader", cut(0x30), VersionReadError::Malformed},
        {"TruncatedInPeHeader", cut(0x50), VersionReadError::Malformed},
        {"TruncatedInSectionTable", cut(0x100), VersionReadError::Malformed},
        {"TruncatedInResourceDirectory", cut(0x208), VersionReadError::Malformed},
        {"TruncatedInBlock", cutFromEnd(40), VersionReadError::Malformed},
        {"LfanewPastTheEnd", [](PeImage& i) { PutDword(i.bytes, 0x3C, 0xFFFFFFF0); },
         VersionReadError::Malformed},
        {"NoPeSignature", [](PeImage& i) { i.bytes[0x40] = 'X'; }, VersionReadError::UnknownFormat},
        {"UnknownMagic", word(&PeImage::optionalHeader, 0, 0x107), VersionReadError::Malformed},
        {"ResourceRvaPastTheEnd", dword(&PeImage::directories, 16, 0x7FFF0000),
         VersionReadError::Malformed},
        {"NoResourceDirectory", dword(&PeImage::directories, 16, 0),
         VersionReadError::NoVersionResource},
        {"TwoDirectoriesOnly", dword(&PeImage::directories, -4, 2),
         VersionReadError::NoVersionResource},
        {"NoVersionType", dword(&PeImage::typeEntry, 0, 3), VersionReadError::NoVersionResource},
        {"SubdirectoryPastTheEnd", dword(&PeImage::typeEntry, 4, 0xFFFFFFF0),
         VersionReadError::Malformed},
        {"TypeIsData", dword(&PeImage::typeEntry, 4, 0x48), VersionReadError::Malformed},
        {"LoopNamesToRoot", dword(&PeImage::nameEntry, 4, 0x80000000), VersionReadError::Malformed},
        {"LoopTypeToRoot", dword(&PeImage::typeEntry, 4, 0x80000000), VersionReadError::Malformed},
        {"LoopLanguageToItself", dword(&PeImage::languageEntry, 4, 0x80000030),
         VersionReadError::Malformed},
        {"EntryCountPastTheEnd", word(&PeImage::resources, 14, 0xFFFF),
         VersionReadError::Malformed},
        {"DataRvaPastTheEnd", dword(&PeImage::dataEntry, 0, 0x7FFFFFF0),
         VersionReadError::Malformed},
        {"DataSizeZero", dword(&PeImage::dataEntry, 4, 0), VersionReadError::Malformed},
        {"DataSizeTooSmall", dword(&PeImage::dataEntry, 4, 8), VersionReadError::Malformed},
        {"RootLengthZero", word(&PeImage::block, 0, 0), VersionReadError::Malformed},
        {"RootLengthUnderHeader", word(&PeImage::block, 0, 4), VersionReadError::Malformed},
        {"RootLongerThanItsResource", word(&PeImage::block, 0, 0xFFF0),
         VersionReadError::Malformed},
        {"SectionCountPastTheEnd", [](PeImage& i) { PutWord(i.bytes, 0x46, 0xFFFF); },
         VersionReadError::None},
    };
    // Each case gets its own fresh image because breakIt changes the image in place.
    for (const bool pe32Plus : {false, true})
        for (const Case& c : cases) {
            PeImage image = BuildPe(StandardBlock(), pe32Plus);
            c.breakIt(image);
            const VersionResource resource = Read(image.bytes);
            // The message names the case and the format, so runs of the same case can be told
            // apart.
            EXPECT_EQ(VersionReadErrorOf(resource), c.error)
                << c.name << (pe32Plus ? " (PE32+)" : "") << ": " << resource.Status().Why();
        }
}

} // namespace
