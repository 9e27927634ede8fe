#pragma once

// Hands the local document server to the drawing views, which serve their
// protected temporary drawings through it. Called once at start-up.
void RegisterDokuServerAccess();
