// The disk usage analysis as the user sees it.
#pragma once

void runDiskScan();
void sortExtensions();
void sortDirectories();
void sortYears();
