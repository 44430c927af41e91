/*
 * Keeps the path as an OvxBase whose children are the segments in order, with length the running
 * sum of their lengths. addKnot stores the first knot and then chains each new segment from the
 * previous end; close adds a segment back to the start and sets the loop flag. Every evaluation
 * goes through findSegment, which turns a distance into a segment and a t. netReplicate sends only
 * the knots and rebuilds the segments on reading.
 */
#include "game/objects/BezierPath.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/present/VertexBuffer.h"
#include "engine/core/SystemUtils.h"
#include "game/objects/BezierSegment.h"
#include "game/objects/DebugLines.h"

#include <algorithm>
#include <cmath>

BezierPath::BezierPath()
{
    // Starts empty, so length and the flags are valid before the first knot.
    clear();
}

BezierPath::~BezierPath() = default;

BezierSegment* BezierPath::firstSegment() const
{
    return static_cast<BezierSegment*>(segments.firstChild);
}

BezierSegment* BezierPath::lastSegment() const
{
    return static_cast<BezierSegment*>(segments.lastChild);
}

void BezierPath::clear()
{
    bLoop = false;
    bHasFirstKnot = false;
    length = 0.0f;
    segments.deleteChildren();
}

// length stays the sum of the segment lengths only because every segment is added through here.
void BezierPath::append(BezierSegment* segment)
{
    segments.addChild(segment);
    length += segment->length;
}

void BezierPath::addKnot(const Vector3& position, const Vector3& tangent)
{
    // Second knot: the stored first knot and this one make the first segment.
    if (bHasFirstKnot) {
        bHasFirstKnot = false;
        append(new BezierSegment(firstKnot, firstKnotTangent, position, tangent));
        return;
    }
    const BezierSegment* last = lastSegment();
    if (!last) {
        firstKnot = position;
        firstKnotTangent = tangent;
        bHasFirstKnot = true;
        return;
    }
    // Each later knot continues from the last segment's end, so the path has no gaps: knots A, B
    // and C give the segments A to B and B to C.
    append(new BezierSegment(last->end, last->endTangent, position, tangent));
}

void BezierPath::close()
{
    const BezierSegment* first = firstSegment();
    // A stored first knot alone has no segment and fails here.
    OVX_ASSERT_TEXT(first != nullptr, L"!segments.isEmpty()");
    addKnot(first->start, first->startTangent);
    bLoop = true;
}

// Walks the running sum until it passes the distance. With segments of 30 and 50, distance 40
// gives the second segment and t = 1 - (80 - 40) / 50 = 0.2; on a loop, 120 first wraps to 40. A
// segment of length 0 never raises the sum, so it is never chosen and is never divided by.
BezierSegment* BezierPath::findSegment(float distance, float* t) const
{
    float d = distance;
    if (bLoop) {
        if (length > 0.0f)
            d = std::fmod(d, length);
    } else {
        // An open path clamps, so on that 80-long path any distance of 80 or more falls out of the
        // walk to the last segment at t 1.
        d = std::clamp(d, 0.0f, length);
    }
    float sum = 0.0f;
    for (BasicLink* c = segments.firstChild; c; c = c->next) {
        auto* s = static_cast<BezierSegment*>(c);
        sum += s->length;
        if (sum > d) {
            if (t)
                *t = 1.0f - (sum - d) / s->length;
            return s;
        }
    }
    if (t)
        *t = 1.0f;
    return lastSegment();
}

Vector3 BezierPath::evaluate(float distance, float* heading, bool bExtendPastEnd, bool bExtendBeforeStart) const
{
    OVX_ASSERT_TEXT(!isEmpty(), L"!segments.isEmpty()");
    // Past the end the point moves straight along the end heading: with length 80, distance 100
    // puts it 20 units beyond the end.
    if (bExtendPastEnd && distance > length) {
        const BezierSegment* last = lastSegment();
        const float h = last->getHeadingAt(1.0f);
        if (heading)
            *heading = h;
        return last->pointAt(1.0f) + Vector3(std::cos(h), std::sin(h), 0.0f) * (distance - length);
    }
    if (bExtendBeforeStart && distance < 0.0f) {
        const BezierSegment* first = firstSegment();
        const float h = first->getHeadingAt(0.0f);
        if (heading)
            *heading = h;
        // distance is negative here, so the line runs backward from the start.
        return first->pointAt(0.0f) + Vector3(std::cos(h), std::sin(h), 0.0f) * distance;
    }
    float t = 0.0f;
    const BezierSegment* s = findSegment(distance, &t);
    if (heading)
        *heading = s->getHeadingAt(t);
    return s->pointAt(t);
}

Vector3 BezierPath::evaluateLinear(float distance, float* heading) const
{
    OVX_ASSERT_TEXT(!isEmpty(), L"!segments.isEmpty()");
    float t = 0.0f;
    const BezierSegment* s = findSegment(distance, &t);
    if (heading)
        *heading = std::atan2(s->end.y - s->start.y, s->end.x - s->start.x);
    t = std::clamp(t, 0.0f, 1.0f);
    return s->start + (s->end - s->start) * t;
}

Vector3 BezierPath::evaluateMixed(float distance, float* heading) const
{
    OVX_ASSERT_TEXT(!isEmpty(), L"!segments.isEmpty()");
    float t = 0.0f;
    const BezierSegment* s = findSegment(distance, &t);
    if (heading)
        *heading = s->getHeadingAt(t);
    t = std::clamp(t, 0.0f, 1.0f);
    return s->start + (s->end - s->start) * t;
}

Vector3 BezierPath::evaluateStyle(float distance, float* heading) const
{
    switch (style) {
    case CURVE:
        return evaluate(distance, heading, false, false);
    case LINEAR:
        return evaluateLinear(distance, heading);
    case MIXED:
        return evaluateMixed(distance, heading);
    default:
        // A style other than the three is fatal.
        OVX_FAIL(L"Should not be here.");
        return {};
    }
}

void BezierPath::netReplicate(Packet& packet)
{
    uint8_t bits = bLoop ? 1 : 0;
    packet.doBit(bits, 0);
    float sentLength = length;
    // The length is sent, but the reader discards it.
    packet.doFloat(sentLength);
    int count = countSegments();
    packet.doInt(count);
    // The writer sends 4 floats for the first start plus 4 per segment, so 3 segments send 16.
    if (packet.bWriting) {
        for (BasicLink* c = segments.firstChild; c; c = c->next) {
            auto* s = static_cast<BezierSegment*>(c);
            if (c == segments.firstChild) {
                packet.doFloat(s->start.x);
                packet.doFloat(s->start.y);
                packet.doFloat(s->startTangent.x);
                packet.doFloat(s->startTangent.y);
            }
            packet.doFloat(s->end.x);
            packet.doFloat(s->end.y);
            packet.doFloat(s->endTangent.x);
            packet.doFloat(s->endTangent.y);
        }
        return;
    }
    // Reading replaces the path; the style is not sent and stays as it was.
    clear();
    if (packet.bError)
        return;
    if (count < 0) {
        OVX_LOG(L"Refused a path of %d segments.", count);
        packet.fail();
        return;
    }
    Vector3 p;
    Vector3 v;
    for (int i = 0; i < count; ++i) {
        if (i == 0) {
            packet.doFloat(p.x);
            packet.doFloat(p.y);
            packet.doFloat(v.x);
            packet.doFloat(v.y);
        }
        Vector3 e;
        Vector3 w;
        packet.doFloat(e.x);
        packet.doFloat(e.y);
        packet.doFloat(w.x);
        packet.doFloat(w.y);
        // On a read error, the segments read so far stay.
        if (packet.bError)
            break;
        // Each segment starts at the previous segment's end, as addKnot builds them.
        append(new BezierSegment(p, v, e, w));
        p = e;
        v = w;
    }
    bLoop = (bits & 1) != 0;
}

void BezierPath::render()
{
    debugDraw();
}

void BezierPath::debugDraw()
{
    segments.render();
    if (isEmpty())
        return;
    constexpr float SPEED = 64.0f;       // units a second
    constexpr float MARK_LENGTH = 64.0f; // units
    const double now = ovx ? ovx->getTime() : 0.0;
    float t = 0.0f;
    // The mark's distance grows 64 units a second; on an open path it stops at the end, and on a
    // loop it wraps.
    const BezierSegment* s = findSegment(static_cast<float>(now * SPEED), &t);
    const Vector3 p = s->pointAt(t);
    const float h = s->getHeadingAt(t);
    const Vector3 q = p + Vector3(std::cos(h), std::sin(h), 0.0f) * MARK_LENGTH;
    drawDebugLines({{p.x, p.y, p.z, 0xff004040u, 0, 0}, {q.x, q.y, q.z, 0xff00ffffu, 0, 0}}, VertexBuffer::LINELIST);
}
