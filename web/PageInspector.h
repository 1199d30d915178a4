#pragma once
// The triangle the page's inspector has selected, marked in the frame (PageInspector.cpp).

// Draws the selected triangle's outline over the frame just drawn, in the modelview the frame
// leaves: one block of lines, unlit, over everything; nothing while no triangle is selected.
// The primitive sends its surface afresh to find the triangle; nothing is allocated.
void markSelectedTriangle();
