// Placeholder: the data file reader is being written.
#include "data/data_file_reader.h"

#include "app/program_end.h"

std::string scanRoot;

void resetReaderState() { scanRoot.clear(); }
void readDataFile() { failWithMessage("Data file not found"); }
