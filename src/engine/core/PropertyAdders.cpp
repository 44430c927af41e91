/*
 * Builds typed properties over an object's members and hands each one to its container, which owns
 * it. Ints get flags 0 and doubles get COMPACT.
 */
#include "engine/core/PropertyAdders.h"

#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyDouble.h"
#include "engine/core/PropertyInt.h"

void addIntProperty(PropertyContainer* container, const std::wstring& name, int* member)
{
    container->addChild(new PropertyInt(name, 0, member));
}

void addDoubleProperty(PropertyContainer* container, const std::wstring& name, double* member)
{
    container->addChild(new PropertyDouble(name, Property::COMPACT, member));
}
