#pragma once
// Draws the network role's statistics display (NetStatsView.h): its lines
// of text with the given bitmap font, then the traffic graphs. The engine
// installs it as the roles' painter with the network service.
struct NetStatsView;
class FontQuad;

void paintNetStats(const NetStatsView& view, FontQuad* font);
