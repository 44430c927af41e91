#pragma once
// Which part of a network game this machine plays, and the rule for values
// a remote call carries as 16-bit floats.
class RPC;

// Whether the current role is the server; false without a role.
bool onServer();
// Whether the current role is a client; false without a role.
bool onClient();

// Whether the message leaves this machine from here: the server's own code
// outside a body every machine runs. Its 16-bit floats are then rounded on
// the server too, so that every copy integrates the same numbers.
bool travels(const RPC& message);
// `v` as the receivers of `message` will read it.
float wireFloat(const RPC& message, float v);
