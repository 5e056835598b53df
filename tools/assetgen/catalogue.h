#pragma once
// Every asset the game loads, as a list of jobs that each draw and write a few files.

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

class AssetWriter;

struct AssetJob {
    std::string name;  // what the job makes, for error messages
    std::function<void(AssetWriter&)> run;
};

std::vector<AssetJob> assetJobs();

}  // namespace assetgen
