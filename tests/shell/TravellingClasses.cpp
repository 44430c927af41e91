#include <string>
#include <vector>

// No engine class travels: the engine and the application suites mark none.
extern const std::vector<std::wstring> travellingClasses;
const std::vector<std::wstring> travellingClasses{};
