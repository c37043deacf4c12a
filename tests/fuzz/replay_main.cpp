// Runs a fuzz target's entry function over files without libFuzzer: every file
// named, and every file of every folder named. This is how the corpus in the
// repository is checked by the ordinary test run (and under the sanitizers).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool IsDir(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int Replay(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A buffer of exactly the file's size, as libFuzzer gives.
    std::vector<uint8_t> input(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(input.empty() ? nullptr : input.data(), input.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    unsigned int files = 0;
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!IsDir(arg)) {
            failures += Replay(arg);
            ++files;
            continue;
        }
        DIR* dir = opendir(arg.c_str());
        if (!dir) {
            std::fprintf(stderr, "cannot open %s\n", arg.c_str());
            return 1;
        }
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == ".." || IsDir(arg + "/" + name)) continue;
            failures += Replay(arg + "/" + name);
            ++files;
        }
        closedir(dir);
    }
    std::printf("%u inputs replayed\n", files);
    return failures == 0 && files > 0 ? 0 : 1;
}
