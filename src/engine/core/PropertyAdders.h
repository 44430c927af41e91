#pragma once
// The adders that addPropertiesTo methods use: each creates one property over
// the member and appends it as the container's last child, which owns it.
#include <string>

class PropertyContainer;

// A PropertyInt, flags 0.
void addIntProperty(PropertyContainer* container, const std::wstring& name, int* member);
// A PropertyDouble, flags 4 (compact in packets).
void addDoubleProperty(PropertyContainer* container, const std::wstring& name, double* member);
