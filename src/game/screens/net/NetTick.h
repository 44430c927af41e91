#pragma once
// The network tick of the game's server and client roles, in seconds: 1 ms
// for the games on one machine (types 0 and 1), 50 ms over a network.
inline double netTickFor(int gametype)
{
    return gametype == 0 || gametype == 1 ? 0.001 : 0.05;
}
