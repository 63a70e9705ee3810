// The network shell: connection number and the request/reply call of function E3h,
// answering sub-functions 16h (connection information) and 46h (bindery access level)
// in the buffer layouts the program builds.
#pragma once
#include <cstdint>

// Function DCh: the connection number, 0 without a network connection.
uint8_t NetConnectionNumber();
// Function E3h: request and reply buffers as the program lays them out; returns the
// completion code (0 success).
uint8_t NetRequest(const uint8_t* request, uint8_t* reply);
