// ReportPage: the operator's page for one data folder. The level funnel and the ads'
// impressions and revenue come from the analytics files, the records from the hunter's
// records file, and a balance table can be added. One self-contained HTML file: inline
// SVG charts with the numbers in tables beside them, no outside resources.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/tool/BalanceTable.h"

namespace tool {

struct ReportInputs {
    std::filesystem::path dataFolder;
    std::optional<BalanceTable> balance;
    std::string written;  // when the page was made, as shown on it
};

std::string ReportPage(const ReportInputs& inputs);

// `ridgeline-tool report`: writes the page to `out` (atomically). 0 done, 1 when the
// data folder or the balance file cannot be used or the page cannot be written.
int WriteReport(const std::filesystem::path& dataFolder, const std::filesystem::path& out,
                const std::filesystem::path& balanceFile);

}  // namespace tool
