#include "engine/core/OvxBasePointer.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_CLASS(OvxBasePointer, OvxBase)
