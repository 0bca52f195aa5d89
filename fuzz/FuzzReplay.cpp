// Runs a fuzz target without libFuzzer, for the test suite: every file of the corpus folders
// given, then a fixed number of deterministic mutations of them, taking the files in turn (a bit
// flipped, a byte or an integer set to a telling value, a cut, a chunk removed or repeated, a
// splice with another file, a JSON token put in), each seeded from its file's name and its own
// number, so a run is the same on every machine. Built with AddressSanitizer and UBSan: a
// sanitizer report, a failed check or an uncaught exception ends the run with the input written
// to "fuzz-failure-<target>" in the working folder and its origin on standard error.
//   <target>_replay [--inputs N] FOLDER...     N mutated inputs in all (2000 by default)
#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sanitizer/common_interface_defs.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

struct Input {
    std::string name;
    std::vector<uint8_t> bytes;
};

// What is running now, for the report of a failure.
std::string g_target;
std::string g_origin;
const std::vector<uint8_t>* g_current = nullptr;

void ReportCurrent() {
    if (!g_current) return;
    const std::string file = "fuzz-failure-" + g_target;
    if (FILE* out = std::fopen(file.c_str(), "wb")) {
        std::fwrite(g_current->data(), 1, g_current->size(), out);
        std::fclose(out);
    }
    std::fprintf(stderr, "fuzz replay: the failing input is %s, written to %s\n", g_origin.c_str(), file.c_str());
}

extern "C" void OnAbort(int) {
    ReportCurrent();
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

// SplitMix64: small, fast and the same everywhere.
class Random {
public:
    explicit Random(uint64_t seed) : _state(seed) {}
    uint64_t Next() {
        uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, bound); 0 for a bound of 0.
    std::size_t Below(std::size_t bound) { return bound == 0 ? 0 : static_cast<std::size_t>(Next() % bound); }

private:
    uint64_t _state;
};

uint64_t Hash(const std::string& text) {
    uint64_t h = 0xCBF29CE484222325ull; // FNV-1a
    for (unsigned char c : text) h = (h ^ c) * 0x100000001B3ull;
    return h;
}

void Mutate(std::vector<uint8_t>& bytes, const std::vector<Input>& corpus, Random& random) {
    static constexpr uint8_t kBytes[] = {0x00, 0x01, 0x07, 0x0A, 0x7F, 0x80, 0xFE, 0xFF};
    static constexpr int32_t kIntegers[] = {0, 1, -1, 2, 255, 256, 65536, INT32_MAX, INT32_MIN, 0x40000000};
    static constexpr const char* kTokens[] = {"{", "}", "[", "]", "\"", ",", ":", "null", "true", "-1", "0", "1e308",
                                              "2147483648", "-2147483649", "0.5", "\"\"", "[]", "{}", "\\u0000", "NaN"};
    const std::size_t size = bytes.size();
    switch (random.Below(8)) {
    case 0:
        if (size) bytes[random.Below(size)] ^= static_cast<uint8_t>(1u << random.Below(8));
        break;
    case 1:
        if (size) bytes[random.Below(size)] = kBytes[random.Below(std::size(kBytes))];
        break;
    case 2: {
        const int32_t value = kIntegers[random.Below(std::size(kIntegers))];
        if (size >= 4) std::memcpy(bytes.data() + random.Below(size - 3), &value, 4);
        break;
    }
    case 3: bytes.resize(random.Below(size + 1)); break;
    case 4: {
        const std::size_t at = random.Below(size + 1);
        const std::size_t length = std::min(size - at, random.Below(16) + 1);
        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        break;
    }
    case 5: {
        if (!size) break;
        const std::size_t at = random.Below(size);
        const std::size_t length = std::min(size - at, random.Below(64) + 1);
        const std::vector<uint8_t> chunk(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                         bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(random.Below(size + 1)), chunk.begin(), chunk.end());
        break;
    }
    case 6: {
        const std::vector<uint8_t>& other = corpus[random.Below(corpus.size())].bytes;
        bytes.resize(random.Below(size + 1));
        const std::size_t from = random.Below(other.size() + 1);
        bytes.insert(bytes.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
        break;
    }
    default: {
        const std::string_view token = kTokens[random.Below(std::size(kTokens))];
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(random.Below(size + 1)), token.begin(), token.end());
        break;
    }
    }
}

void Run(const std::vector<uint8_t>& bytes, const std::string& origin) {
    g_origin = origin;
    g_current = &bytes;
    // libFuzzer hands over a buffer of exactly the input's size; so does this, so that a read
    // past the end is caught.
    std::vector<uint8_t> copy(bytes);
    LLVMFuzzerTestOneInput(copy.empty() ? nullptr : copy.data(), copy.size());
    g_current = nullptr;
}

} // namespace

int main(int argc, char** argv) {
    g_target = std::filesystem::path(argv[0]).filename().string();
    if (const std::size_t cut = g_target.rfind("_replay"); cut != std::string::npos) g_target.resize(cut);
    long mutations = 2000;
    std::vector<std::filesystem::path> folders;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--inputs") == 0 && i + 1 < argc) mutations = std::atol(argv[++i]);
        else folders.emplace_back(argv[i]);
    }
    std::vector<Input> corpus;
    for (const std::filesystem::path& folder : folders) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            corpus.push_back({entry.path().filename().string(),
                              std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
        }
        if (error) {
            std::fprintf(stderr, "fuzz replay: cannot read the corpus folder %s: %s\n", folder.c_str(), error.message().c_str());
            return 2;
        }
    }
    if (corpus.empty()) {
        std::fprintf(stderr, "fuzz replay: no corpus files in the folders given\n");
        return 2;
    }
    std::sort(corpus.begin(), corpus.end(), [](const Input& a, const Input& b) { return a.name < b.name; });

    __sanitizer_set_death_callback(ReportCurrent);
    std::signal(SIGABRT, OnAbort);
    std::set_terminate([] {
        std::string what = "not a std::exception";
        try {
            if (std::exception_ptr thrown = std::current_exception()) std::rethrow_exception(thrown);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        std::fprintf(stderr, "fuzz replay: an exception left the target: %s\n", what.c_str());
        std::abort();
    });
    std::size_t runs = 0;
    for (const Input& input : corpus) {
        Run(input.bytes, input.name);
        ++runs;
    }
    for (long m = 0; m < mutations; ++m) {
        const Input& input = corpus[static_cast<std::size_t>(m) % corpus.size()];
        Random random(Hash(input.name) ^ static_cast<uint64_t>(m));
        std::vector<uint8_t> bytes = input.bytes;
        const std::size_t stacked = 1 + random.Below(3);
        for (std::size_t k = 0; k < stacked; ++k) Mutate(bytes, corpus, random);
        Run(bytes, input.name + " mutation " + std::to_string(m));
        ++runs;
    }
    std::printf("%s: %zu inputs from %zu corpus files, no finding\n", g_target.c_str(), runs, corpus.size());
    return 0;
}
