#pragma once

// Puts each area's screen in its place in the main frame; pages whose area has not landed
// keep the frame's plain stand-in.
void registerPages();
