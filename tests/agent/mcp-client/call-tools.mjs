// Calls tools one after another with the official client, the way an agent does, and
// prints each answer (with the progress reported on the way) as JSON.
// Usage: node call-tools.mjs <url> <token> '[{"name": "polish", "arguments": {...}}, ...]'
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";

const [url, token, calls] = process.argv.slice(2);

const client = new Client({ name: "mirovan-tools-test", version: "1.0.0" });
const transport = new StreamableHTTPClientTransport(new URL(url), {
  requestInit: { headers: { Authorization: `Bearer ${token}` } },
});
await client.connect(transport);

const answers = [];
for (const { name, arguments: args } of JSON.parse(calls)) {
  const progress = [];
  const result = await client.callTool({ name, arguments: args }, undefined, {
    onprogress: (update) => progress.push(update),
    // Compressing on a loaded test machine can outlast the client's 60 s default.
    timeout: 300000,
    resetTimeoutOnProgress: true,
  });
  answers.push({
    name,
    isError: result.isError === true,
    texts: result.content.filter((item) => item.type === "text").map((item) => item.text),
    images: result.content.filter((item) => item.type === "image").length,
    progress,
  });
}
await client.close();
console.log(JSON.stringify(answers));
