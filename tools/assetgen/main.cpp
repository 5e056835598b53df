// trickfour-assetgen OUTPUT_DIR: draws every picture and synthesises every sound the game loads,
// writes them under OUTPUT_DIR and lists them in OUTPUT_DIR/manifest.txt.

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <exception>
#include <future>
#include <iostream>
#include <string>
#include <vector>

#include "tools/assetgen/asset_writer.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/catalogue.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]).empty() || std::string(argv[1])[0] == '-') {
        std::cerr << "usage: trickfour-assetgen OUTPUT_DIR\n";
        return 2;
    }
    try {
        assetgen::AssetWriter writer(argv[1]);
        writer.removePreviousOutput();
        // The font machinery sets itself up on first use; doing that here, before the jobs start,
        // keeps two threads from racing through its set-up.
        {
            assetgen::Canvas warmUp(8, 8);
            cairo_select_font_face(warmUp.cr(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                                   CAIRO_FONT_WEIGHT_BOLD);
            cairo_text_extents_t extents;
            cairo_text_extents(warmUp.cr(), "A", &extents);
        }
        // The jobs draw on surfaces of their own, so they run side by side.
        std::vector<std::future<void>> running;
        for (auto& job : assetgen::assetJobs()) {
            running.push_back(std::async(std::launch::async, [&writer, job] {
                try {
                    job.run(writer);
                } catch (const std::exception& e) {
                    throw std::runtime_error(job.name + ": " + e.what());
                }
            }));
        }
        std::string failures;
        for (auto& r : running) {
            try {
                r.get();
            } catch (const std::exception& e) {
                failures += std::string(e.what()) + "\n";
            }
        }
        if (!failures.empty()) {
            std::cerr << "trickfour-assetgen: " << failures;
            return 1;
        }
        writer.writeManifest();
        std::cout << "trickfour-assetgen: wrote " << writer.fileCount() << " files to " << argv[1] << "\n";
    } catch (const std::exception& e) {
        std::cerr << "trickfour-assetgen: " << e.what() << "\n";
        return 1;
    }
    cairo_debug_reset_static_data();
    FcFini();  // lets leak checkers see a clean exit
    return 0;
}
