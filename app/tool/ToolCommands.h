// The commands of ridgeline-tool. Each returns the process exit code: 0 done,
// 1 the file or text was unusable (one line on stderr says why).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class HunterRecords;

namespace tool {

// False, after one line on stderr, when `dataFolder` exists but is not a folder:
// it can hold nothing, and "none yet" would hide that the game could never save there.
bool UsableDataFolder(const std::filesystem::path& dataFolder);
// Prints the JSON text stored in a progress file.
int PsoDecode(const std::filesystem::path& file);
// Writes a progress file holding `json` exactly as given, replacing the old file
// atomically. Text that is not JSON is refused.
int PsoEncode(const std::filesystem::path& file, std::string_view json);
// Prints what the game's own progress file in `dataFolder` holds.
int ProgressShow(const std::filesystem::path& dataFolder);
// Reads the hunter's records of `dataFolder` as the game's first frame does. A file
// that cannot be used is one line on stderr, and `why` names it.
enum class RecordsRead { Read, Missing, Failed };
RecordsRead ReadHunterRecords(const std::filesystem::path& dataFolder, HunterRecords& records,
                              std::string& why);
// Prints, per analytics service, the events by kind and name, and the ad revenue by ad
// type, network and currency, read from the analytics files in `dataFolder`.
int AnalyticsSummary(const std::filesystem::path& dataFolder);

}  // namespace tool
