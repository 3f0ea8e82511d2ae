// Build tool: copies the data of the first RT_VERSION resource of a compiled .res file into a
// file of its own, the block that native modules carry in their ".rsrc_version" section.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::uint32_t Dword(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s input.res output.bin\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<unsigned char> res((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    constexpr std::uint32_t kRtVersion = 16;
    // Each entry: DataSize, HeaderSize, type, name, ..., then the data, aligned to 4 bytes.
    for (std::size_t at = 0; at + 16 <= res.size();) {
        const std::uint32_t dataSize = Dword(res, at);
        const std::uint32_t headerSize = Dword(res, at + 4);
        if (headerSize < 16 || at + headerSize + dataSize > res.size())
            break;
        const bool ordinalType = res[at + 8] == 0xFF && res[at + 9] == 0xFF;
        if (ordinalType && (res[at + 10] | (res[at + 11] << 8)) == kRtVersion) {
            std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(res.data() + at + headerSize), dataSize);
            return out ? 0 : 1;
        }
        at = (at + headerSize + dataSize + 3) & ~std::size_t{3};
    }
    std::fprintf(stderr, "%s: no version resource\n", argv[1]);
    return 1;
}
