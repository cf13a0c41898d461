extends Control
# The interface of the converted scene: round plates with a thick darker outline, icons drawn
# from their vector shapes, panels and labels, in the order the game draws them.

var items = []
var icons = {}
var fonts = {}


func _draw():
	for it in items:
		var r = Rect2(it["rect"][0], it["rect"][1], it["rect"][2], it["rect"][3])
		match it["kind"]:
			"panel":
				draw_panel(r, colour(it["color"]), it["roundness"])
			"icon":
				draw_icon(icons[it["icon"]], r, colour(it["color"]))
			"label":
				draw_label(r, it["text"], it["px"], colour(it["color"]))


# The game's own font at the label's height when the project has it, centred in its rectangle.
func draw_label(r, text, px, c):
	var size = int(round(px))
	if not fonts.has(size):
		var font = get_font("font")
		if File.new().file_exists("res://digits.ttf"):
			font = DynamicFont.new()
			font.font_data = DynamicFontData.new()
			font.font_data.font_path = "res://digits.ttf"
			font.size = max(1, size)
		fonts[size] = font
	var f = fonts[size]
	var w = f.get_string_size(text).x
	draw_string(f, r.position + Vector2((r.size.x - w) * 0.5, (r.size.y + f.get_ascent() - f.get_descent()) * 0.5), text, c)


func colour(c):
	return Color(c[0], c[1], c[2], c[3])


func rounded(r, radius, steps = 8):
	if radius < 0.5:
		return PoolVector2Array([r.position, Vector2(r.end.x, r.position.y), r.end, Vector2(r.position.x, r.end.y)])
	var pts = PoolVector2Array()
	var corners = [[r.end.x - radius, r.end.y - radius, 0.0], [r.position.x + radius, r.end.y - radius, 90.0],
			[r.position.x + radius, r.position.y + radius, 180.0], [r.end.x - radius, r.position.y + radius, 270.0]]
	for c in corners:
		for i in range(steps + 1):
			var a = deg2rad(c[2] + 90.0 * i / steps)
			pts.append(Vector2(c[0] + radius * cos(a), c[1] + radius * sin(a)))
	return distinct(pts)


# Repeated points (a round plate's corners meet, a shape closes on its start) leave the
# triangulation without triangles.
func distinct(pts):
	var out = PoolVector2Array()
	for p in pts:
		if out.empty() or out[out.size() - 1].distance_to(p) > 0.01:
			out.append(p)
	if out.size() > 1 and out[0].distance_to(out[out.size() - 1]) <= 0.01:
		out.remove(out.size() - 1)
	return out


func draw_panel(r, c, roundness):
	var radius = min(r.size.x, r.size.y) * 0.5 * roundness
	var ring = max(2.0, min(r.size.x, r.size.y) * 0.5 * 0.06)
	draw_colored_polygon(rounded(r, radius), Color(c.r * 0.45, c.g * 0.45, c.b * 0.45, c.a))
	draw_colored_polygon(rounded(r.grow(-ring * 2.0), max(0.0, radius - ring * 2.0)), c)


func ellipse(cx, cy, rx, ry):
	var pts = PoolVector2Array()
	for i in range(48):
		var a = TAU * i / 48
		pts.append(Vector2(cx + rx * cos(a), cy + ry * sin(a)))
	return pts


# Shapes in view units, y down, fitted into the rectangle keeping their proportions.
func draw_icon(icon, r, tint):
	var view = Vector2(icon["view"][0], icon["view"][1])
	var k = min(r.size.x / view.x, r.size.y / view.y)
	var origin = r.position + (r.size - view * k) * 0.5
	for s in icon["shapes"]:
		var pts = PoolVector2Array()
		var closed = true
		if s.has("circle"):
			pts = ellipse(s["circle"][0], s["circle"][1], s["circle"][2], s["circle"][2])
		elif s.has("ellipse"):
			pts = ellipse(s["ellipse"][0], s["ellipse"][1], s["ellipse"][2], s["ellipse"][3])
		elif s.has("rect"):
			var q = s["rect"]
			pts = rounded(Rect2(q[0], q[1], q[2], q[3]), min(s.get("radius", 0.0), min(q[2], q[3]) * 0.5), 4)
		elif s.has("polygon") or s.has("line"):
			for p in s.get("polygon", s.get("line")):
				pts.append(Vector2(p[0], p[1]))
			closed = s.has("polygon")
		for i in range(pts.size()):
			pts[i] = origin + pts[i] * k
		pts = distinct(pts)
		if s.has("fill") and closed:
			draw_colored_polygon(pts, colour(s["fill"]) * tint)
		if s.has("stroke"):
			if closed:
				pts.append(pts[0])
			draw_polyline(pts, colour(s["stroke"]) * tint, max(1.0, s.get("width", 1.0) * k))
