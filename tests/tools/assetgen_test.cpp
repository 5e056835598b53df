// Runs trickfour-assetgen into a temporary folder and checks what it wrote: every manifest entry
// exists and decodes, the pictures the game loads are there at their sizes, the sounds are valid
// 16-bit PCM and audible without clipping, and re-runs are byte-identical and clean up after
// themselves without touching anything they did not write.

#include <cairo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this. It is handed to the spawned generator, which so
// inherits the test's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the generator to its end and returns its exit code. A result of -1 means it could not be
// started or waited for, or was ended by a signal; real exit codes lie in 0 to 255, so the two
// cannot be confused.
int runGenerator(const std::vector<std::string>& args) {
    std::vector<std::string> all = {ASSETGEN_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `all`, so that vector must not change or go away
    // before the spawn. The list has to end with a null pointer.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output is dropped; error messages still reach the test's own output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path makeTempDir() {
    // mkdtemp writes the chosen name over the X characters, so it needs a string it may change. On
    // failure the caller gets an empty path.
    std::string pattern = (fs::temp_directory_path() / "trickfour-assetgen-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

// A file that cannot be opened reads as an empty string. Binary mode keeps the bytes as they are,
// which the WAV checks and the comparisons between runs rely on.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Entry {
    std::string kind;
    std::string details;
};

// Maps each path to its kind and details, from lines of three fields separated by tabs, such as
// path, "png" and "128x128". Blank lines and those starting with # are skipped, a missing field
// becomes empty, and if a path is listed twice the later line wins.
std::map<std::string, Entry> readManifest(const fs::path& dir) {
    std::map<std::string, Entry> entries;
    std::istringstream in(readFile(dir / "manifest.txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string path, kind, details;
        std::getline(fields, path, '\t');
        std::getline(fields, kind, '\t');
        std::getline(fields, details);
        entries[path] = {kind, details};
    }
    return entries;
}

// A decoded PNG: size, and the premultiplied ARGB pixels.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    bool ok = false;

    // Rows lie one after another without padding: in a picture 180 wide, pixel (90, 126) is at 126
    // * 180 + 90 = 22770. The position is not checked against the size.
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

Picture decodePng(const fs::path& p) {
    Picture pic;
    cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        // A PNG may load in another pixel format, for example one without alpha. Painting it onto
        // an ARGB32 surface gives every caller the same layout.
        cairo_surface_t* argb = cairo_image_surface_create(
            CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
        cairo_t* cr = cairo_create(argb);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        // Cairo asks for a flush before the pixel memory is read directly, so that pending drawing
        // is in it.
        cairo_surface_flush(argb);
        pic.width = cairo_image_surface_get_width(argb);
        pic.height = cairo_image_surface_get_height(argb);
        const int stride = cairo_image_surface_get_stride(argb);
        const unsigned char* data = cairo_image_surface_get_data(argb);
        for (int y = 0; y < pic.height; ++y) {
            // The stride is in bytes and may be larger than four times the width, so rows are
            // copied one by one and the padding is left out.
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            pic.pixels.insert(pic.pixels.end(), row, row + pic.width);
        }
        pic.ok = true;
        cairo_surface_destroy(argb);
    }
    cairo_surface_destroy(s);
    return pic;
}

int alphaOf(std::uint32_t px) {
    return static_cast<int>(px >> 24);
}

// Mean un-premultiplied colour of the clearly opaque pixels, channels in 0..1.
struct Mean {
    double r = 0, g = 0, b = 0;
};
// Dividing a premultiplied channel by its alpha gives back the plain colour: a red byte of 180 at
// alpha 200 becomes 0.9. Pixels below alpha 200, such as soft edges, are left out, and if none
// remain the mean stays at zero.
Mean meanOpaqueColour(const Picture& pic) {
    Mean m;
    int n = 0;
    for (std::uint32_t px : pic.pixels) {
        const int a = alphaOf(px);
        if (a < 200) continue;
        m.r += ((px >> 16) & 0xFF) / static_cast<double>(a);
        m.g += ((px >> 8) & 0xFF) / static_cast<double>(a);
        m.b += (px & 0xFF) / static_cast<double>(a);
        ++n;
    }
    if (n > 0) {
        m.r /= n;
        m.g /= n;
        m.b /= n;
    }
    return m;
}

struct Wav {
    bool ok = false;
    std::string problem;
    std::vector<std::int16_t> samples;
    std::uint32_t rate = 0;
};

// Reads four bytes, lowest first. Each goes through unsigned char, because a signed char of 0x80
// or more would otherwise spread its sign over the higher bits. The caller must make sure that at
// + 3 is inside the string.
std::uint32_t le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t le16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

// Accepts only the plain layout of a 44-byte header followed directly by the samples; a file with
// further chunks in between fails even if it is a valid WAV. The first problem found is returned
// as text, with ok left false.
Wav readWav(const fs::path& p) {
    Wav w;
    const std::string b = readFile(p);
    auto fail = [&](const std::string& why) {
        w.problem = why;
        return w;
    };
    // This has to come first, since the checks below read header bytes up to offset 43.
    if (b.size() < 44) return fail("shorter than a header");
    if (b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return fail("not RIFF/WAVE");
    // The RIFF size leaves out its own first 8 bytes and the data size the whole header: a file of
    // 2044 bytes must say 2036 here and 2000 at offset 40.
    if (le32(b, 4) != b.size() - 8) return fail("RIFF size does not match the file");
    if (b.compare(12, 4, "fmt ") != 0 || le32(b, 16) != 16) return fail("no 16-byte fmt chunk");
    if (le16(b, 20) != 1) return fail("not PCM");
    if (le16(b, 22) != 1) return fail("not mono");
    w.rate = le32(b, 24);
    // One mono 16-bit sample takes 2 bytes, so at 44100 Hz the byte rate must be 88200.
    if (le16(b, 34) != 16 || le16(b, 32) != 2 || le32(b, 28) != w.rate * 2) return fail("not 16-bit");
    if (b.compare(36, 4, "data") != 0) return fail("no data chunk");
    if (le32(b, 40) != b.size() - 44) return fail("data size does not match the file");
    for (std::size_t i = 44; i + 1 < b.size(); i += 2)
        w.samples.push_back(static_cast<std::int16_t>(le16(b, i)));
    w.ok = true;
    return w;
}

// The generator runs once for the whole suite, and the tests share its output folder. They must
// only read from it, or the result of one would depend on which ran before.
class AssetgenOutput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sDir = new fs::path(makeTempDir());
        sExitCode = runGenerator({sDir->string()});
    }
    static void TearDownTestSuite() {
        // With an error code, a failed clean-up is ignored instead of throwing.
        std::error_code ignored;
        fs::remove_all(*sDir, ignored);
        delete sDir;
        sDir = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so no test looks into a
    // half-written folder.
    void SetUp() override { ASSERT_EQ(sExitCode, 0) << "the generator failed"; }

    static const fs::path& dir() { return *sDir; }

    static fs::path* sDir;
    static int sExitCode;
};

fs::path* AssetgenOutput::sDir = nullptr;
// Starts at a value that is not success, so the tests can pass only after the generator has really
// run.
int AssetgenOutput::sExitCode = -1;

TEST_F(AssetgenOutput, EveryManifestEntryExistsAndDecodes) {
    const auto entries = readManifest(dir());
    // Without this, an empty or missing manifest would pass, as the loop would have nothing to
    // check.
    ASSERT_GT(entries.size(), 100u);
    for (const auto& [path, entry] : entries) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(fs::is_regular_file(dir() / path));
        if (entry.kind == "png") {
            const Picture pic = decodePng(dir() / path);
            ASSERT_TRUE(pic.ok);
            EXPECT_EQ(std::to_string(pic.width) + "x" + std::to_string(pic.height), entry.details);
            // Not blank: a fair share of visible pixels, and more than one colour among them.
            const auto visible = std::count_if(pic.pixels.begin(), pic.pixels.end(),
                                               [](std::uint32_t px) { return alphaOf(px) > 0; });
            // For a 128 x 128 picture, 2 percent of 16384 pixels is 327.68, so at least 328 must
            // be visible.
            EXPECT_GT(static_cast<double>(visible), 0.02 * static_cast<double>(pic.pixels.size()));
            const std::set<std::uint32_t> distinct(pic.pixels.begin(), pic.pixels.end());
            EXPECT_GT(distinct.size(), 8u);
        } else {
            ASSERT_EQ(entry.kind, "wav");
            const Wav w = readWav(dir() / path);
            ASSERT_TRUE(w.ok) << w.problem;
            EXPECT_EQ(w.rate, 44100u);
            EXPECT_EQ(entry.details, "44100Hz " + std::to_string(w.samples.size()) + " samples");
        }
    }
}

// The opposite direction of the test before: from the files on disk to the manifest. Paths are
// compared with forward slashes, as the manifest writes them, and the manifest does not list
// itself.
TEST_F(AssetgenOutput, ManifestListsEveryFileWritten) {
    const auto entries = readManifest(dir());
    for (const auto& item : fs::recursive_directory_iterator(dir())) {
        if (!item.is_regular_file()) continue;
        const std::string relative = fs::relative(item.path(), dir()).generic_string();
        if (relative == "manifest.txt") continue;
        EXPECT_TRUE(entries.count(relative)) << relative << " is not in the manifest";
    }
}

TEST_F(AssetgenOutput, HoldsThePicturesTheGameLoadsAtTheirSizes) {
    struct Need {
        std::string path;
        int width, height;
    };
    std::vector<Need> needs = {
        {"Cards/CardFront.png", 180, 252},
        {"Cards/CardBg07.png", 180, 252},
        {"Themes/back1.png", 180, 252},
        {"Themes/pattern6.png", 192, 108},
        {"Backgrounds/pattern6.png", 1280, 720},
        {"UI/turn_ring.png", 176, 176},
        {"Title/logo.png", 760, 240},
        {"icon.png", 256, 256},
    };
    for (const char* suit : {"club", "diamond", "heart", "spade"}) {
        needs.push_back({std::string("Cards/") + suit + ".png", 128, 128});
        for (const char* centre : {"_center", "_jack", "_queen", "_king"}) {
            needs.push_back({std::string("Cards/") + suit + centre + ".png", 131, 240});
        }
    }
    for (int n = 1; n <= 12; ++n) needs.push_back({"Avatars/" + std::to_string(n) + ".png", 192, 192});
    for (int n = 1; n <= 7; ++n) needs.push_back({"Themes/back" + std::to_string(n) + ".png", 180, 252});
    for (int n = 1; n <= 6; ++n)
        needs.push_back({"Backgrounds/pattern" + std::to_string(n) + ".png", 1280, 720});
    for (const auto& need : needs) {
        SCOPED_TRACE(need.path);
        const Picture pic = decodePng(dir() / need.path);
        ASSERT_TRUE(pic.ok);
        EXPECT_EQ(pic.width, need.width);
        EXPECT_EQ(pic.height, need.height);
    }
    // The centre pictures are shown at 87 x 160; they keep that shape.
    EXPECT_NEAR(131.0 / 240.0, 87.0 / 160.0, 0.005);
}

TEST_F(AssetgenOutput, SuitMarksCarryTheirSuitColour) {
    for (const char* suit : {"heart", "diamond"}) {
        const Mean m = meanOpaqueColour(decodePng(dir() / (std::string("Cards/") + suit + ".png")));
        // The red channel is compared with the others, so the check is about hue and not
        // brightness: a mean red of 0.8 needs green below 0.45 and blue below 0.5.
        EXPECT_GT(m.r, m.g + 0.35) << suit << " should be red";
        EXPECT_GT(m.r, m.b + 0.3) << suit << " should be red";
    }
    for (const char* suit : {"club", "spade"}) {
        const Mean m = meanOpaqueColour(decodePng(dir() / (std::string("Cards/") + suit + ".png")));
        // The brightest channel is tested, so a dark but strongly coloured mark fails as well.
        EXPECT_LT(std::max({m.r, m.g, m.b}), 0.35) << suit << " should be black";
    }
}

TEST_F(AssetgenOutput, CardPlatesAreOpaqueWithRoundedCorners) {
    for (const char* path : {"Cards/CardFront.png", "Cards/CardBg07.png"}) {
        SCOPED_TRACE(path);
        const Picture pic = decodePng(dir() / path);
        ASSERT_TRUE(pic.ok);
        EXPECT_EQ(alphaOf(pic.at(pic.width / 2, pic.height / 2)), 255);
        EXPECT_EQ(alphaOf(pic.at(0, 0)), 0);
        EXPECT_EQ(alphaOf(pic.at(pic.width - 1, pic.height - 1)), 0);
    }
    // The front plate is near white where the centre picture and labels go.
    const Picture front = decodePng(dir() / "Cards/CardFront.png");
    // The loop above expects this pixel to be fully opaque, so its premultiplied channels are the
    // plain colour and need no division.
    const std::uint32_t middle = front.at(front.width / 2, front.height / 2);
    EXPECT_GT((middle >> 16) & 0xFF, 230u);
    EXPECT_GT(middle & 0xFF, 220u);
}

TEST_F(AssetgenOutput, EveryCourtAndAvatarPictureIsItsOwn) {
    std::set<std::string> seen;
    std::vector<std::string> paths;
    for (const char* suit : {"club", "diamond", "heart", "spade"}) {
        for (const char* court : {"_jack", "_queen", "_king", "_center"}) {
            paths.push_back(std::string("Cards/") + suit + court + ".png");
        }
    }
    for (int n = 1; n <= 12; ++n) paths.push_back("Avatars/" + std::to_string(n) + ".png");
    for (int n = 1; n <= 7; ++n) paths.push_back("Themes/back" + std::to_string(n) + ".png");
    for (int n = 1; n <= 6; ++n) paths.push_back("Backgrounds/pattern" + std::to_string(n) + ".png");
    for (const auto& p : paths) {
        // Whole files are compared, byte for byte. The insert reports false when the same content
        // is already in the set; two missing files would show up here too, since both read as
        // empty.
        EXPECT_TRUE(seen.insert(readFile(dir() / p)).second) << p << " duplicates another picture";
    }
}

TEST_F(AssetgenOutput, SoundSlotsAreShortAudibleAndUnclipped) {
    for (int slot = 0; slot < 6; ++slot) {
        const std::string path = "Sounds/" + std::to_string(slot) + ".wav";
        SCOPED_TRACE(path);
        const Wav w = readWav(dir() / path);
        ASSERT_TRUE(w.ok) << w.problem;
        // The file is mono, so samples divided by rate gives seconds. At 44100 Hz the lower limit
        // of 0.03 s means more than 1323 samples.
        const double seconds = static_cast<double>(w.samples.size()) / w.rate;
        EXPECT_GT(seconds, 0.03);
        EXPECT_LT(seconds, 2.0);
        int peak = 0;
        for (std::int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // In whole numbers the peak must lie above 6553 and below 31128, out of a full scale of
        // 32767.
        EXPECT_GT(peak, 32767 / 5) << "too quiet";
        EXPECT_LT(peak, 32767 * 95 / 100) << "too close to clipping";
        // Starts and ends at rest, so playing it makes no click.
        EXPECT_LT(std::abs(static_cast<int>(w.samples.front())), 200);
        EXPECT_LT(std::abs(static_cast<int>(w.samples.back())), 200);
    }
}

TEST(AssetgenRun, RerunIsIdenticalAndRemovesOnlyFilesItWrote) {
    const fs::path dir = makeTempDir();
    ASSERT_FALSE(dir.empty());
    ASSERT_EQ(runGenerator({dir.string()}), 0);
    const auto first = readManifest(dir);
    std::map<std::string, std::string> bytes;
    // The contents are kept in memory because the second run writes to the same folder.
    for (const auto& [path, entry] : first) bytes[path] = readFile(dir / path);

    // A file an older version wrote, a file the user put there, and a manifest line that points
    // outside the folder: only the first may go.
    fs::create_directories(dir / "Cards");
    std::ofstream(dir / "Cards" / "retired.png") << "old";
    std::ofstream(dir / "notes.txt") << "mine";
    // A neighbour of the temporary folder, named after it so that parallel runs do not share the
    // file. It is outside the folder, so it needs its own removal at the end.
    const fs::path outside = dir.parent_path() / (dir.filename().string() + "-outside.txt");
    std::ofstream(outside) << "keep";
    {
        // Appending keeps the real entries of the first run. The inner block closes the stream, so
        // both lines are on disk before the generator starts again.
        std::ofstream manifest(dir / "manifest.txt", std::ios::app);
        manifest << "Cards/retired.png\tpng\t1x1\n";
        manifest << "../" << outside.filename().string() << "\tpng\t1x1\n";
    }

    ASSERT_EQ(runGenerator({dir.string()}), 0);
    EXPECT_FALSE(fs::exists(dir / "Cards" / "retired.png"));
    EXPECT_TRUE(fs::exists(dir / "notes.txt"));
    EXPECT_TRUE(fs::exists(outside));
    const auto second = readManifest(dir);
    // Two entries were added by hand, so equal sizes show that the second run wrote a fresh
    // manifest without them.
    EXPECT_EQ(second.size(), first.size());
    for (const auto& [path, content] : bytes) {
        EXPECT_EQ(readFile(dir / path), content) << path << " differs between runs";
    }

    std::error_code ignored;
    fs::remove(outside, ignored);
    fs::remove_all(dir, ignored);
}

// The generator takes exactly one folder. Code 2 is told apart from the -1 that runGenerator gives
// when the program did not run at all.
TEST(AssetgenRun, WithoutAnOutputFolderItFailsWithUsage) {
    EXPECT_EQ(runGenerator({}), 2);
    EXPECT_EQ(runGenerator({"a", "b"}), 2);
}

}  // namespace
