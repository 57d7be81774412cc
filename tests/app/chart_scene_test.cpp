// What the program hands its charts: the title, the legend rows taken from
// the usage tables, and the negative flag worked out when the data is read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/run_scene.h"
#include "app/command_line.h"
#include "app/disk_scan_run.h"
#include "app/program.h"
#include "app/run_state.h"
#include "diskscan/usage_tables.h"
#include "platform/console.h"
#include "tests/support/usage_rows.h"

namespace {

TEST(ChartTitle, UpperCasesTheNameForTheTitleOnly) {
    RunState run;
    run.program.dataFileName = "dir/data.txt";
    EXPECT_EQ(chartTitle(run), "DATA FILE: DIR/DATA.TXT");
    EXPECT_EQ(run.program.dataFileName, "dir/data.txt");
    run.view.diskMode = true;
    run.scanRoot = "/home/ä/";
    EXPECT_EQ(chartTitle(run), "DISK SCAN FROM /HOME/Ä/");
    EXPECT_EQ(run.scanRoot, "/home/ä/");
}

TEST(ChartTitle, TheTitleOptionReplacesTheFileNameAsItIsWritten) {
    RunState run;
    run.program.dataFileName = "data.txt";
    run.commandLine.hasTitle = true;
    run.commandLine.title = "Rain, mm";
    EXPECT_EQ(chartTitle(run), "Rain, mm");
    run.commandLine.title = "";
    EXPECT_EQ(chartTitle(run), "");
    // A disk scan keeps its own title.
    run.view.diskMode = true;
    run.scanRoot = "/tmp";
    EXPECT_EQ(chartTitle(run), "DISK SCAN FROM /TMP");
}

std::vector<int> entriesOf(const std::vector<LegendRow>& rows) {
    std::vector<int> entries;
    for (const LegendRow& row : rows) {
        entries.push_back(row.entry);
    }
    return entries;
}

TEST(DiskLegends, TheTenLargestEntriesOfEachTableLargestFirst) {
    RunState run;
    UsageTables& usage = run.usage;
    // As the scan sorted them: ascending, the largest last.
    for (int i = 1; i <= 12; ++i) {
        usage.extensions.push_back(ExtensionEntry{"e" + std::to_string(i), i * 100});
    }
    // The smallest is not shown, so its long name does not widen the column.
    usage.extensions.front().name = "markdown";
    for (int i = 1; i <= 3; ++i) {
        addListedDirectory(usage, "/d" + std::to_string(i), i);
    }
    fillYearTable(usage);
    yearEntry(usage, 81) = YearEntry{2024, 3000};
    yearEntry(usage, 80) = YearEntry{2003, 0};
    yearEntry(usage, 79) = YearEntry{1999, 64};
    yearEntry(usage, 72) = YearEntry{2000, 5};
    yearEntry(usage, 71) = YearEntry{2001, 7};  // the eleventh largest: not shown

    const DiskLegends legends = diskLegends(run.usage);
    EXPECT_EQ(entriesOf(legends.extensions), (std::vector<int>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
    EXPECT_EQ(legends.extensions[0].text, " e12        1,200");
    EXPECT_EQ(legends.extensions[9].text, "  e3          300");
    EXPECT_EQ(entriesOf(legends.directories), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(legends.directories[0].text, " /D3");
    EXPECT_EQ(legends.directories[0].rightText, "3");
    // A year without bytes keeps its place as an empty row.
    EXPECT_EQ(entriesOf(legends.years), (std::vector<int>{81, 0, 79, 0, 0, 0, 0, 0, 0, 72}));
    EXPECT_EQ(legends.years[0].text, yearLegendRow(81, 2024, 3000).text);
}

TEST(ChartScene, LegendsOnlyInDiskMode) {
    RunState run;
    run.usage.extensions.push_back(ExtensionEntry{"txt", 3});
    EXPECT_TRUE(chartScene(run).legends.extensions.empty());
    run.view.diskMode = true;
    EXPECT_EQ(chartScene(run).legends.extensions.size(), 1u);
}

// The whole program: start-up works out whether the data has a negative
// value before the first chart, and the key loop refuses S then.
class NegativeAtStartUp : public ::testing::Test {
protected:
    std::string dataPath = ::testing::TempDir() + "vp_negative_" + std::to_string(::getpid()) + ".txt";
    std::string pngPath = ::testing::TempDir() + "vp_negative_" + std::to_string(::getpid()) + ".png";
    void TearDown() override {
        std::remove(dataPath.c_str());
        std::remove(pngPath.c_str());
    }
    PlotType afterS(const std::string& data) {
        std::ofstream(dataPath) << data;
        std::string output;
        setConsoleCapture(&output);
        EXPECT_EQ(runProgram({"vp", "--png", pngPath, "--keys", "S", dataPath},
                             [this](RunState& ended) { view = ended.view; }),
                  0);
        setConsoleCapture(nullptr);
        return view.plotType;
    }
    ViewState view;  // as the last run left it
};

TEST_F(NegativeAtStartUp, RefusesStackedForNegativeData) {
    EXPECT_EQ(afterS("3 1\n-5 2\n"), PlotType::Line);
    EXPECT_TRUE(view.hasNegative);
    EXPECT_EQ(afterS("3 1\n5 2\n"), PlotType::Stacked);
    EXPECT_FALSE(view.hasNegative);
}

}  // namespace
