// The engine's worker threads on Windows: started with the C runtime's thread start.
#pragma once

// Makes the engine start each search with _beginthreadex (default stack, running at once) and close
// the thread handle at once; the thread is never joined. Called once when the program starts.
void UseWindowsThreadStart();
