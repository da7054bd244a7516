// What the main window's Help menu opens outside the program.
#pragma once
#include <QUrl>
#include <functional>

namespace wavecart {

// Opens a file or web page with the desktop's default program; true when it started. Tests
// replace it to see what would be opened.
std::function<bool(const QUrl&)>& desktop_opener();

// The homepage of the setting, when it is a web address (http or https); otherwise empty.
QUrl homepage_url(const std::string& setting);

}  // namespace wavecart
