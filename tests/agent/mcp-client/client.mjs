// Talks to a running agent server with the official client and checks what it sees.
// Usage: node client.mjs <url> <token>. Exits non-zero with a message on the first fault.
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";
import assert from "node:assert/strict";

const [url, token] = process.argv.slice(2);

const unauthorised = await fetch(url, {
  method: "POST",
  headers: { "Content-Type": "application/json" },
  body: JSON.stringify({ jsonrpc: "2.0", id: 1, method: "ping" }),
});
assert.equal(unauthorised.status, 401, "a request without the token is refused");

const client = new Client({ name: "mirovan-test", version: "1.0.0" });
const transport = new StreamableHTTPClientTransport(new URL(url), {
  requestInit: { headers: { Authorization: `Bearer ${token}` } },
});
await client.connect(transport);

assert.equal(client.getServerVersion().name, "mirovan");
const instructions = client.getInstructions();
assert.ok(instructions.startsWith("Mirovan shows a phone on a stage"), "instructions arrive");

const { tools } = await client.listTools();
assert.equal(tools.length, 34);
assert.equal(tools[0].name, "status");
assert.deepEqual(tools.at(-1).inputSchema.required, ["video_path"]);

const { prompts } = await client.listPrompts();
assert.deepEqual(prompts.map((p) => p.name), ["record_demo", "polish"]);
const prompt = await client.getPrompt({ name: "polish", arguments: { format: "9:16", music: "none" } });
assert.equal(prompt.messages.length, 1);
assert.ok(prompt.messages[0].content.text.startsWith("Use the Mirovan tools to finish the last recording. Format: 9:16."));

const result = await client.callTool({ name: "tap", arguments: { x: 10, y: 20 } });
assert.equal(result.isError, true, "a tool that cannot run answers with a tool error");
assert.match(result.content[0].text, /not available yet/);

await assert.rejects(client.callTool({ name: "no_such_tool", arguments: {} }), /Unknown tool: no_such_tool/);
await client.ping();
await client.close();

console.log(JSON.stringify({ protocolVersion: transport.protocolVersion, tools: tools.length, instructions }));
