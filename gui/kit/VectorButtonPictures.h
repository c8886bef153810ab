/*
 * Holds SVG source text as C++17 inline constexpr pointers, so every file that includes this
 * header shares one definition of each picture. VectorButtons.cpp hands them to setPictures three
 * at a time, in the order normal, over, down, and they are parsed there. Within each family the
 * three texts share one shape and differ only in fill colour, fill-opacity, a transform or the
 * canvas width. The raw-string delimiter svg( ... )svg lets the attribute quotes stand without
 * escapes.
 */
#pragma once

// The SVG pictures of the vector buttons, parsed when a button is built. Canvas sizes in px;
// grey #a5a4a4 idle, white under the mouse, the grey at 40 % while pressed.

namespace Varnex::Button::Pictures
{
// Left-pointing triangle, 12 x 14.
inline constexpr const char* prevNormal =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="12px" height="14px" viewBox="0 0 12 14"><path d="M0.971,7L11.029,14L11.029,0L0.971,7Z" fill="#a5a4a4"/></svg>)svg";
// Same path and canvas as prevNormal, with only the fill changed, so the triangle stays put when
// the mouse enters.
inline constexpr const char* prevOver =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="12px" height="14px" viewBox="0 0 12 14"><path d="M0.971,7L11.029,14L11.029,0L0.971,7Z" fill="#ffffff"/></svg>)svg";
// fill-opacity scales only this path's fill, giving the grey at 0.4 over whatever lies behind the
// button rather than a new solid colour.
inline constexpr const char* prevDown =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="12px" height="14px" viewBox="0 0 12 14"><path d="M0.971,7L11.029,14L11.029,0L0.971,7Z" fill="#a5a4a4" fill-opacity="0.4"/></svg>)svg";
// Right-pointing triangle, 12 x 14; pressed, it sits at the left edge of an 11 x 14 canvas.
inline constexpr const char* nextNormal =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="12px" height="14px" viewBox="0 0 12 14"><path d="M11.029,7L0.971,14L0.971,0L11.029,7Z" fill="#a5a4a4"/></svg>)svg";
// Only the fill differs from nextNormal: the triangle keeps its 0.971 margin on both sides of the
// 12-wide canvas.
inline constexpr const char* nextOver =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="12px" height="14px" viewBox="0 0 12 14"><path d="M11.029,7L0.971,14L0.971,0L11.029,7Z" fill="#ffffff"/></svg>)svg";
// The path is nextNormal's moved left by 0.971: its tip at 11.029 - 0.971 = 10.058 and its base at
// 0.971 - 0.971 = 0. On this 11-wide canvas that leaves no margin on the left and 0.942 on the
// right, where idle the margins are 0.971 on each side. copyDown uses the same path on a 12-wide
// canvas, leaving 1.942 on the right.
inline constexpr const char* nextDown =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="11px" height="14px" viewBox="0 0 11 14"><path d="M10.058,7L0,14L0,0L10.058,7Z" fill="#a5a4a4" fill-opacity="0.4"/></svg>)svg";
// The pressed right arrow of the copy button keeps the 12 x 14 canvas.
inline constexpr const char* copyDown =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="12px" height="14px" viewBox="0 0 12 14"><path d="M10.058,7L0,14L0,0L10.058,7Z" fill="#a5a4a4" fill-opacity="0.4"/></svg>)svg";
// Three rounded bars, 20 x 20.
inline constexpr const char* hamburgerNormal =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20px" height="20px" viewBox="0 0 20 20"><rect x="0.005" y="0" width="19.99" height="3.448" rx="0.69" ry="0.69" fill="#a5a4a4"/><rect x="0.005" y="8.276" width="19.99" height="3.448" rx="0.69" ry="0.69" fill="#a5a4a4"/><rect x="0.005" y="16.552" width="19.99" height="3.448" rx="0.69" ry="0.69" fill="#a5a4a4"/></svg>)svg";
// Each bar is 3.448 tall and they start at 0, 8.276 and 16.552, so both gaps are 8.276 - 3.448 =
// 4.828 and the last bar ends at 16.552 + 3.448 = 20, the canvas edge. Only the fill differs from
// hamburgerNormal.
inline constexpr const char* hamburgerOver =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20px" height="20px" viewBox="0 0 20 20"><rect x="0.005" y="0" width="19.99" height="3.448" rx="0.69" ry="0.69" fill="#ffffff"/><rect x="0.005" y="8.276" width="19.99" height="3.448" rx="0.69" ry="0.69" fill="#ffffff"/><rect x="0.005" y="16.552" width="19.99" height="3.448" rx="0.69" ry="0.69" fill="#ffffff"/></svg>)svg";
// The opacity is set on each rect separately, since there is no enclosing group that could carry
// it once.
inline constexpr const char* hamburgerDown =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20px" height="20px" viewBox="0 0 20 20"><rect x="0.005" y="0" width="19.99" height="3.448" rx="0.69" ry="0.69" fill="#a5a4a4" fill-opacity="0.4"/><rect x="0.005" y="8.276" width="19.99" height="3.448" rx="0.69" ry="0.69" fill="#a5a4a4" fill-opacity="0.4"/><rect x="0.005" y="16.552" width="19.99" height="3.448" rx="0.69" ry="0.69" fill="#a5a4a4" fill-opacity="0.4"/></svg>)svg";
// An eight-tooth gear centred in a transparent 30 x 30 square: base circle radius 8, teeth to
// radius 11 (4.25 wide at the base, 3.17 at the tip, rounded tip corners), a hole of radius 4.
// Under the mouse it is turned by half a tooth.
inline constexpr const char* gearNormal =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="30px" height="30px" viewBox="0 0 30 30"><rect x="0" y="0" width="30" height="30" fill="none"/><path d="M12.875,7.287L13.314,4.706Q13.415,4.115 14.015,4.115L15.985,4.115Q16.585,4.115 16.686,4.706L17.125,7.287A8,8 0 0,1 18.951,8.044L21.087,6.529Q21.576,6.182 22.001,6.606L23.394,7.999Q23.818,8.424 23.471,8.913L21.956,11.049A8,8 0 0,1 22.713,12.875L25.294,13.314Q25.885,13.415 25.885,14.015L25.885,15.985Q25.885,16.585 25.294,16.686L22.713,17.125A8,8 0 0,1 21.956,18.951L23.471,21.087Q23.818,21.576 23.394,22.001L22.001,23.394Q21.576,23.818 21.087,23.471L18.951,21.956A8,8 0 0,1 17.125,22.713L16.686,25.294Q16.585,25.885 15.985,25.885L14.015,25.885Q13.415,25.885 13.314,25.294L12.875,22.713A8,8 0 0,1 11.049,21.956L8.913,23.471Q8.424,23.818 7.999,23.394L6.606,22.001Q6.182,21.576 6.529,21.087L8.044,18.951A8,8 0 0,1 7.287,17.125L4.706,16.686Q4.115,16.585 4.115,15.985L4.115,14.015Q4.115,13.415 4.706,13.314L7.287,12.875A8,8 0 0,1 8.044,11.049L6.529,8.913Q6.182,8.424 6.606,7.999L7.999,6.606Q8.424,6.182 8.913,6.529L11.049,8.044A8,8 0 0,1 12.875,7.287ZM19,15A4,4 0 1,0 11,15A4,4 0 1,0 19,15Z" fill-rule="evenodd" fill="#a5a4a4"/></svg>)svg";
// Eight teeth repeat every 360 / 8 = 45 degrees, so rotate(22.5 15 15) turns the gear by half
// that, about the canvas centre (15, 15). That is also the centre of the base circle and of the
// hole, whose arcs run from (19, 15) to (11, 15). The transform sits on the path alone, so the
// transparent square is not turned.
inline constexpr const char* gearOver =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="30px" height="30px" viewBox="0 0 30 30"><rect x="0" y="0" width="30" height="30" fill="none"/><path d="M12.875,7.287L13.314,4.706Q13.415,4.115 14.015,4.115L15.985,4.115Q16.585,4.115 16.686,4.706L17.125,7.287A8,8 0 0,1 18.951,8.044L21.087,6.529Q21.576,6.182 22.001,6.606L23.394,7.999Q23.818,8.424 23.471,8.913L21.956,11.049A8,8 0 0,1 22.713,12.875L25.294,13.314Q25.885,13.415 25.885,14.015L25.885,15.985Q25.885,16.585 25.294,16.686L22.713,17.125A8,8 0 0,1 21.956,18.951L23.471,21.087Q23.818,21.576 23.394,22.001L22.001,23.394Q21.576,23.818 21.087,23.471L18.951,21.956A8,8 0 0,1 17.125,22.713L16.686,25.294Q16.585,25.885 15.985,25.885L14.015,25.885Q13.415,25.885 13.314,25.294L12.875,22.713A8,8 0 0,1 11.049,21.956L8.913,23.471Q8.424,23.818 7.999,23.394L6.606,22.001Q6.182,21.576 6.529,21.087L8.044,18.951A8,8 0 0,1 7.287,17.125L4.706,16.686Q4.115,16.585 4.115,15.985L4.115,14.015Q4.115,13.415 4.706,13.314L7.287,12.875A8,8 0 0,1 8.044,11.049L6.529,8.913Q6.182,8.424 6.606,7.999L7.999,6.606Q8.424,6.182 8.913,6.529L11.049,8.044A8,8 0 0,1 12.875,7.287ZM19,15A4,4 0 1,0 11,15A4,4 0 1,0 19,15Z" fill-rule="evenodd" transform="rotate(22.5 15 15)" fill="#ffffff"/></svg>)svg";
// No transform here, so a pressed gear goes back to the unturned idle position. The evenodd rule
// still cuts the radius-4 circle out as a hole.
inline constexpr const char* gearDown =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="30px" height="30px" viewBox="0 0 30 30"><rect x="0" y="0" width="30" height="30" fill="none"/><path d="M12.875,7.287L13.314,4.706Q13.415,4.115 14.015,4.115L15.985,4.115Q16.585,4.115 16.686,4.706L17.125,7.287A8,8 0 0,1 18.951,8.044L21.087,6.529Q21.576,6.182 22.001,6.606L23.394,7.999Q23.818,8.424 23.471,8.913L21.956,11.049A8,8 0 0,1 22.713,12.875L25.294,13.314Q25.885,13.415 25.885,14.015L25.885,15.985Q25.885,16.585 25.294,16.686L22.713,17.125A8,8 0 0,1 21.956,18.951L23.471,21.087Q23.818,21.576 23.394,22.001L22.001,23.394Q21.576,23.818 21.087,23.471L18.951,21.956A8,8 0 0,1 17.125,22.713L16.686,25.294Q16.585,25.885 15.985,25.885L14.015,25.885Q13.415,25.885 13.314,25.294L12.875,22.713A8,8 0 0,1 11.049,21.956L8.913,23.471Q8.424,23.818 7.999,23.394L6.606,22.001Q6.182,21.576 6.529,21.087L8.044,18.951A8,8 0 0,1 7.287,17.125L4.706,16.686Q4.115,16.585 4.115,15.985L4.115,14.015Q4.115,13.415 4.706,13.314L7.287,12.875A8,8 0 0,1 8.044,11.049L6.529,8.913Q6.182,8.424 6.606,7.999L7.999,6.606Q8.424,6.182 8.913,6.529L11.049,8.044A8,8 0 0,1 12.875,7.287ZM19,15A4,4 0 1,0 11,15A4,4 0 1,0 19,15Z" fill-rule="evenodd" fill="#a5a4a4" fill-opacity="0.4"/></svg>)svg";
} // namespace Varnex::Button::Pictures
