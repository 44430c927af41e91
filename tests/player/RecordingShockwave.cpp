/*
 * Holds the shared record of constructs and registers the class under the shockwave's id.
 */
#include "RecordingShockwave.h"

#include "engine/core/RuntimeClass.h"

std::vector<RecordingShockwave::Made> RecordingShockwave::made;
OVX_DEFINE_NETWORKED_CLASS_RAW_ID(RecordingShockwave, GameObject, classIdOf(L"Shockwave"))
