#pragma once

#include <string>

namespace vorlith {

// Who and what the program is. Shown on the splash, the About box and the progress window, and
// written into (and compared with) the identity section of every data file.
struct AppInformation {
    std::string Title;
    float Version = 0.0f;
    std::string Author;
    std::string Notice; // ends in two blanks
    std::string Disclaimer;
    std::string AppID;
};

// This program's information: the values every data file it writes carries in its identity
// section, and that it expects of every data file it reads.
AppInformation ProgramInformation();

// "Version " and the version through the "0.0##" pattern: "Version 1.0".
std::string VersionText(const AppInformation& info);
// The notice, "By " and the author's name.
std::string AuthorLine(const AppInformation& info);

} // namespace vorlith
