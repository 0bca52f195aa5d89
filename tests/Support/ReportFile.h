// A temporary file that a demo writes its report into, read back as text or lines.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace TestSupport {

class ReportFile {
public:
    ReportFile() : _file(std::tmpfile()) {}
    ~ReportFile() {
        if (_file) std::fclose(_file);
    }
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    std::FILE* get() const { return _file; }

    // Everything written so far.
    std::string Text() const {
        std::string text;
        if (!_file) return text;
        std::fflush(_file);
        std::rewind(_file);
        for (int c; (c = std::fgetc(_file)) != EOF;) text.push_back(static_cast<char>(c));
        return text;
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(Text());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    std::FILE* _file;
};

} // namespace TestSupport
